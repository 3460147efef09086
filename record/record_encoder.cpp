/*
 * Serialises the settings into one binary record in a single forward pass over the caller's
 * buffer. EncodeRecord creates a RecordWriter, writes the header with empty length and checksum,
 * lets WriteSections emit the sections in ascending order of id, and has Finish fill in the
 * header. Each section is bracketed by BeginSection and EndSection, with length-prefixed items
 * between them. The first write that does not fit sets a lasting failure flag that turns the later
 * writes into no-ops, so the section functions need no error checks and the result is tested once
 * at the end.
 */
#include <algorithm>
#include <array>
#include <cstring>

#include "record/japanese_text.h"
#include "record/record_codec.h"

namespace {

// Writes the record straight into the caller's buffer; all state lives in this object.
class RecordWriter {
public:
    RecordWriter(std::uint8_t* output, std::size_t capacity) : out_(output), capacity_(capacity) {}

    bool failed() const { return failed_; }
    std::size_t size() const { return pos_; }

    void Header() {
        PutRaw16(kRecordMagic);
        PutRaw16(kRecordVersion);
        PutRaw16(0);  // length, filled in by Finish
        PutRaw16(0);  // checksum and the zero byte
    }

    // The count is written before the items and is not compared with them later, so every caller
    // must emit exactly `count` items. Only one start position is remembered, so sections cannot
    // be nested.
    void BeginSection(int id, int count) {
        sectionStart_ = pos_;
        PutRaw8(static_cast<std::uint8_t>(id));
        PutRaw16(0);  // section length, filled in by EndSection
        PutRaw8(static_cast<std::uint8_t>(count));
    }

    void EndSection() {
        // After a failure the section header itself may lie outside the buffer, so nothing is
        // patched. The length includes the four header bytes: a section with a single byte item
        // gets 4 + 2 + 1 = 7.
        if (!failed_) {
            Store16(sectionStart_ + 1, pos_ - sectionStart_);
        }
    }

    // Masking keeps the low 8 bits, so -1 is stored as 0xFF, which DecodeMailInterval turns back
    // into -1.
    void Byte(int value) {
        if (BeginItem(1)) {
            PutRaw8(static_cast<std::uint8_t>(value & 0xFF));
        }
    }
    void Short(int value) {
        if (BeginItem(2)) {
            PutRaw16(static_cast<std::uint16_t>(value & 0xFFFF));
        }
    }
    // The high half goes first, which makes the whole value big-endian: 0xC0A80001 is stored as C0
    // A8 00 01.
    void Long(std::uint32_t value) {
        if (BeginItem(4)) {
            PutRaw16(static_cast<std::uint16_t>(value >> 16));
            PutRaw16(static_cast<std::uint16_t>(value & 0xFFFF));
        }
    }
    // Both numbers share one item of length 4, not two items of length 2; DecodeQuietHours expects
    // exactly this form.
    void Pair(int first, int second) {
        if (BeginItem(4)) {
            PutRaw16(static_cast<std::uint16_t>(first & 0xFFFF));
            PutRaw16(static_cast<std::uint16_t>(second & 0xFFFF));
        }
    }
    // Flag items are 1 only for the value 1.
    void Flag(int value) { Byte(value == 1 ? 1 : 0); }

    // A string item: the bytes and one zero byte.
    void Text(const char* text, std::size_t length) {
        // BeginItem checks the room for the length field, the text and its NUL together, which is
        // why the memcpy needs no check of its own. The stored length counts the NUL: "abc" gives
        // length 4.
        if (BeginItem(length + 1)) {
            std::memcpy(out_ + pos_, text, length);
            pos_ += length;
            PutRaw8(0);
        }
    }
    // The first `limit` bytes of the text, as they are.
    void CopiedText(const std::string& text, int limit) {
        const std::size_t length =
            std::min(std::strlen(text.c_str()), static_cast<std::size_t>(limit));
        Text(text.c_str(), length);
    }
    // The text converted to ISO-2022-JP under `limit` bytes; truncation is silent.
    void JisText(const std::string& sjis, int limit) {
        // The buffer has room for the longest allowed text and its NUL. The limit is capped to the
        // same constant, so a larger limit from a caller cannot write past the array.
        std::array<char, kLongTextJisLimit + 1> converted{};
        SjisToJis(sjis.c_str(), std::min(limit, kLongTextJisLimit), converted.data());
        Text(converted.data(), std::strlen(converted.data()));
    }

    // Length at offset 4, then the checksum that makes the byte sum 0.
    void Finish() {
        // The length field has 16 bits, so a longer record could not state its own size even if
        // the buffer had room for it.
        if (failed_ || pos_ > 0xFFFF) {
            failed_ = true;
            return;
        }
        Store16(kRecordLengthOffset, pos_);
        // Must come after the length is stored, since the length bytes are part of the sum, and
        // while the checksum byte is still the 0 from Header. If the sum ends in 0x34, the
        // checksum is 0xCC, and 0x34 + 0xCC = 0x100 leaves a low byte of 0.
        out_[kRecordChecksumOffset] = static_cast<std::uint8_t>(-ByteSum(out_, pos_) & 0xFF);
    }

private:
    // The unsigned subtraction cannot wrap, because pos_ advances only over bytes that were
    // checked first and so stays at or below capacity_.
    bool Fits(std::size_t count) const { return !failed_ && capacity_ - pos_ >= count; }

    bool BeginItem(std::size_t length) {
        // The whole item is checked before its length field is written, so no item is left half
        // written.
        if (kItemHeaderSize + length > kMaxItemBytes || !Fits(kItemHeaderSize + length)) {
            failed_ = true;
            return false;
        }
        PutRaw16(static_cast<std::uint16_t>(length));
        return true;
    }
    void PutRaw8(std::uint8_t value) {
        if (!Fits(1)) {
            failed_ = true;
            return;
        }
        out_[pos_++] = value;
    }
    void PutRaw16(std::uint16_t value) {
        PutRaw8(static_cast<std::uint8_t>(value >> 8));
        PutRaw8(static_cast<std::uint8_t>(value & 0xFF));
    }
    void Store16(std::size_t offset, std::size_t value) {
        out_[offset] = static_cast<std::uint8_t>(value >> 8 & 0xFF);
        out_[offset + 1] = static_cast<std::uint8_t>(value & 0xFF);
    }

    std::uint8_t* out_;
    std::size_t capacity_;
    std::size_t pos_ = 0;
    std::size_t sectionStart_ = 0;
    bool failed_ = false;
};

// Decimal value of the web port text: leading digits, at most 65535.
int WebPortNumber(const std::string& text) {
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        // Capping at each digit also keeps the int from overflowing on long input. "99999" reaches
        // 9999, then 99999 is cut to 65535, and further digits leave it there. "80a" stops at the
        // letter and gives 80.
        value = std::min(value * 10 + (c - '0'), 0xFFFF);
    }
    return value;
}

void WriteUnitFlags(RecordWriter& w, int id, const std::array<int, kRecordUnitCount>& flags) {
    w.BeginSection(id, kRecordUnitCount);
    for (int flag : flags) {
        w.Flag(flag);
    }
    w.EndSection();
}

// Sections 2, 3 and 4: the first `perUnit` entry names of every unit.
void WriteEntryNames(RecordWriter& w, int id, int perUnit, const SettingsRecordData& d) {
    w.BeginSection(id, kRecordUnitCount * perUnit);
    // The units run in the outer loop, so in section 4 a name lands at item unit *
    // kRecordEntryCount + entry, the index DecodeEntryName uses.
    for (const auto& unit : d.entryName) {
        for (int e = 0; e < perUnit; ++e) {
            w.JisText(unit[static_cast<std::size_t>(e)], kNameJisLimit);
        }
    }
    w.EndSection();
}

void WriteAddressing(RecordWriter& w, const RecordAddressing& a) {
    w.BeginSection(5, 7);
    w.Flag(a.dhcp);
    w.Long(a.ipAddress);
    w.Long(a.subnetMask);
    w.Long(a.gateway);
    w.Flag(a.globalAddressSource);
    w.CopiedText(a.globalAddressUrl, kTextCopyLimit);
    w.Short(a.pingInterval);
    w.EndSection();
}

void WriteDns(RecordWriter& w, const RecordDns& dns) {
    w.BeginSection(6, 3);
    w.Flag(dns.dnsAuto);
    w.Long(dns.dnsPrimary);
    w.Long(dns.dnsSecondary);
    w.EndSection();
}

void WriteSingleText(RecordWriter& w, int id, const std::string& text) {
    w.BeginSection(id, 1);
    w.CopiedText(text, kTextCopyLimit);
    w.EndSection();
}

void WriteSingleByte(RecordWriter& w, int id, int value) {
    w.BeginSection(id, 1);
    w.Byte(value);
    w.EndSection();
}

void WriteMailCommand(RecordWriter& w, const RecordMailCommand& m) {
    w.BeginSection(9, 2);
    w.CopiedText(m.commandAddress, kTextCopyLimit);
    w.JisText(m.commandSubject, kLongTextJisLimit);
    w.EndSection();
}

void WritePopAccount(RecordWriter& w, const RecordPopAccount& p) {
    w.BeginSection(10, 5);
    w.CopiedText(p.popServer, kTextCopyLimit);
    w.Short(p.popPort);
    w.CopiedText(p.popUser, kAccountCopyLimit);
    w.CopiedText(p.popPassword, kAccountCopyLimit);
    w.Short(p.checkInterval);
    w.EndSection();
}

void WriteNotificationMail(RecordWriter& w, const RecordNotificationMail& m) {
    w.BeginSection(11, 9);
    for (const std::string& destination : m.destination) {
        w.CopiedText(destination, kTextCopyLimit);
    }
    w.JisText(m.subject, kLongTextJisLimit);
    w.JisText(m.senderName, kLongTextJisLimit);
    w.CopiedText(m.senderAddress, kTextCopyLimit);
    w.Flag(m.useProviderSmtp);
    w.EndSection();
}

void WriteSmtp(RecordWriter& w, const RecordSmtp& s) {
    w.BeginSection(12, 4);
    w.CopiedText(s.smtpServer, kTextCopyLimit);
    w.Short(s.smtpPort);
    w.CopiedText(s.smtpUser, kAccountCopyLimit);
    w.CopiedText(s.smtpPassword, kAccountCopyLimit);
    w.EndSection();
}

void WriteClock(RecordWriter& w, const RecordClock& c) {
    w.BeginSection(13, 6);
    w.Short(c.year);
    w.Byte(c.month);
    w.Byte(c.day);
    w.Byte(c.hour);
    w.Byte(c.minute);
    w.Byte(c.second);
    w.EndSection();
}

void WriteDynamicDns(RecordWriter& w, const RecordDynamicDns& d) {
    w.BeginSection(17, 5);
    w.Byte(d.mode == 1 || d.mode == 2 ? d.mode : 0);
    w.CopiedText(d.hostName, kTextCopyLimit);
    w.CopiedText(d.userName, kTextCopyLimit);
    w.CopiedText(d.password, kTextCopyLimit);
    w.CopiedText(d.updateUrl, kUpdateUrlLimit);
    w.EndSection();
}

void WriteWebAccess(RecordWriter& w, const RecordWebAccess& web) {
    // Two leading items, then four per terminal in the order id flag, id, name, flag that
    // ReadTerminal reads back by position.
    w.BeginSection(19, 2 + 4 * kRecordTerminalCount);
    w.CopiedText(web.webPassword, kTextCopyLimit);
    w.Flag(web.loginRestricted);
    for (const RecordTerminal& t : web.terminals) {
        w.Byte(t.registered);
        w.CopiedText(t.id, kTextCopyLimit);
        w.CopiedText(t.name, kTextCopyLimit);
        w.Byte(t.flag);
    }
    w.EndSection();
}

template <typename T>
void WritePerEntryBytes(RecordWriter& w, int id, const PerEntry<T>& values) {
    w.BeginSection(id, kRecordUnitCount * kRecordEntryCount);
    for (const auto& unit : values) {
        for (T value : unit) {
            w.Byte(value);
        }
    }
    w.EndSection();
}

// Numbers of a preset row travel as number 4, 1, 2, 3.
void WritePresetNumbers(RecordWriter& w, const RecordPresetRow& row) {
    // With numbers {10, 20, 30, 40} the items are 40, 10, 20, 30.
    w.Short(row.numbers[3]);
    w.Short(row.numbers[0]);
    w.Short(row.numbers[1]);
    w.Short(row.numbers[2]);
}

void WritePresetTable(RecordWriter& w, const RecordPresetTable& table) {
    // Row 0 has no name item and contributes four numbers; each further row contributes a name and
    // four numbers, hence 4 + 5 per remaining row.
    w.BeginSection(21, 4 + 5 * (kPresetRowCount - 1));
    WritePresetNumbers(w, table.rows[0]);
    for (std::size_t r = 1; r < table.rows.size(); ++r) {
        w.JisText(table.rows[r].tapName, kNameJisLimit);
        WritePresetNumbers(w, table.rows[r]);
    }
    w.EndSection();
    w.BeginSection(22, kPresetDefaultNameCount);
    for (const std::string& name : table.defaultNames) {
        w.JisText(name, kNameJisLimit);
    }
    w.EndSection();
    w.BeginSection(23, kPresetSensorPlaceCount);
    for (const std::string& place : table.sensorPlaces) {
        w.JisText(place, kNameJisLimit);
    }
    w.EndSection();
}

void WriteQuietHours(RecordWriter& w, const PerEntry<RecordQuietHours>& quiet) {
    w.BeginSection(25, kRecordUnitCount * kRecordEntryCount);
    for (const auto& unit : quiet) {
        for (const RecordQuietHours& q : unit) {
            w.Pair(q.start, q.end);
        }
    }
    w.EndSection();
}

void WriteSections(RecordWriter& w, const SettingsRecordData& d) {
    // The entry names go out three times, as the first one, the first three and all entries of
    // every unit. DecodeRecord reads only section 4, the complete list.
    WriteUnitFlags(w, 1, d.unitRegistered);
    WriteEntryNames(w, 2, 1, d);
    WriteEntryNames(w, 3, 3, d);
    WriteEntryNames(w, 4, kRecordEntryCount, d);
    WriteAddressing(w, d.addressing);
    WriteDns(w, d.dns);
    WriteSingleText(w, 7, d.ntpServer);
    WriteSingleByte(w, 8, d.internalClassB != 0 ? 1 : 0);
    WriteMailCommand(w, d.mailCommand);
    WritePopAccount(w, d.pop);
    WriteNotificationMail(w, d.mail);
    WriteSmtp(w, d.smtp);
    WriteClock(w, d.clock);
    WriteSingleByte(w, 14, 5);
    WriteUnitFlags(w, 15, d.mailEnabled);
    WriteSingleByte(w, 16, d.allUnitsMail == 1 ? 1 : 0);
    WriteDynamicDns(w, d.ddns);
    w.BeginSection(18, 1);
    w.Short(WebPortNumber(d.webPort));
    w.EndSection();
    WriteWebAccess(w, d.web);
    WritePerEntryBytes(w, 20, d.mailInterval);
    WritePresetTable(w, d.preset);
    WritePerEntryBytes(w, 24, d.silenceHours);
    WriteQuietHours(w, d.quietHours);
}

}  // namespace

int EncodeRecord(const SettingsRecordData& data, std::size_t capacity, std::uint8_t* output) {
    if (capacity == 0 || output == nullptr) {
        return 1;
    }
    RecordWriter writer(output, capacity);
    writer.Header();
    WriteSections(writer, data);
    writer.Finish();
    // One test is enough, because a failure in any section stays set until here.
    return writer.failed() ? 1 : 0;
}
