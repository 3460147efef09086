/*
 * Turns the bytes of a settings record into typed values, one section or one entry at a time. A
 * section decoder looks up its SectionItems, checks that enough items are present, and reads them
 * through the small Read helpers, which refuse a number of the wrong length. Results gather in a
 * local and reach the caller's output after the last read succeeds, or go straight there when a
 * single read yields the value. Decoders of later additions compare the record's version first and
 * give older records defaults. DecodeRecord chains the decoders into one pass that stops at the
 * first failure.
 */
#include "record/record_decoder.h"

#include <cstring>

#include "record/japanese_text.h"
#include "record/record_frame.h"

namespace {

// Versions that introduced sections or items.
constexpr std::uint16_t kVersion22 = 0x0202;
// The major number is in the high byte and the minor in the low byte, so a plain numeric
// comparison orders versions: 0x0203 is below 0x0206, and both are below any 0x03xx.
constexpr std::uint16_t kVersion23 = 0x0203;
constexpr std::uint16_t kVersion24 = 0x0204;
constexpr std::uint16_t kVersion26 = 0x0206;
constexpr std::uint16_t kVersion27 = 0x0207;

// The version word, or false when not even the header arrived.
bool ReadVersion(const std::uint8_t* record, std::size_t received, std::uint16_t& version) {
    // Too few bytes is an error and not an old version: without the version word there is nothing
    // to choose defaults by.
    if (record == nullptr || received < kRecordHeaderSize) {
        return false;
    }
    version = RecordVersion(record, received);
    return true;
}

// Run before reading by index, so that a missing or short section is refused before its values are
// used. A larger count passes, which keeps sections with additional trailing items readable.
bool HasItems(const SectionItems& items, int needed) {
    return items.found() && items.count() >= needed;
}

// The match must be exact, because the callers then take 1, 2 or 4 bytes from item.data without
// another bounds check. A 3-byte item where a long is expected fails; it is not padded.
bool ItemOfLength(const SectionItems& items, int index, std::size_t length, RecordItem& item) {
    return items.Item(index, item) && item.length == length;
}

// The output is touched only after the length check, so a decoder may pass its caller's variable
// directly and still leave it unchanged on failure. The short and long readers keep the same
// order.
bool ReadByteItem(const SectionItems& items, int index, std::uint8_t& value) {
    RecordItem item;
    if (!ItemOfLength(items, index, 1, item)) {
        return false;
    }
    value = item.data[0];
    return true;
}

// The result is the unsigned value widened to int: the bytes FF FF give 65535, not -1. Signed
// fields need their own cast, as in DecodeQuietHours.
bool ReadShortItem(const SectionItems& items, int index, int& value) {
    RecordItem item;
    if (!ItemOfLength(items, index, 2, item)) {
        return false;
    }
    value = ReadU16(item.data);
    return true;
}

bool ReadLongItem(const SectionItems& items, int index, std::uint32_t& value) {
    RecordItem item;
    if (!ItemOfLength(items, index, 4, item)) {
        return false;
    }
    value = ReadU32(item.data);
    return true;
}

// Flag bytes of sections 1, 5, 6, 15 and 16: 1 only for exactly 1.
bool ReadFlagItem(const SectionItems& items, int index, int& flag) {
    std::uint8_t byte = 0;
    if (!ReadByteItem(items, index, byte)) {
        return false;
    }
    flag = byte == 1 ? 1 : 0;
    return true;
}

// Keeps the whole range 0 to 255, where ReadFlagItem would fold a 2 into 0. The dynamic DNS mode
// depends on this, since its value 2 must survive.
bool ReadPlainByteItem(const SectionItems& items, int index, int& value) {
    std::uint8_t byte = 0;
    if (!ReadByteItem(items, index, byte)) {
        return false;
    }
    value = byte;
    return true;
}

// A text item as it stands: its bytes up to the first NUL or the end of the item.
bool ReadTextItem(const SectionItems& items, int index, std::string& text) {
    RecordItem item;
    if (!items.Item(index, item)) {
        return false;
    }
    // The search is bounded by the item length because the item may hold no NUL at all. Five bytes
    // 'a', 'b', 0, 'c', 'd' give the text "ab"; an item of length 0 gives an empty text and still
    // counts as success.
    const void* nul = std::memchr(item.data, 0, item.length);
    const std::size_t length =
        nul == nullptr
            ? item.length
            : static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - item.data);
    text.assign(reinterpret_cast<const char*>(item.data), length);
    return true;
}

// An ISO-2022-JP text item converted to Shift-JIS under `limit` bytes.
bool ReadJisItem(const SectionItems& items, int index, int limit, std::string& text) {
    std::string jis;
    if (!ReadTextItem(items, index, jis)) {
        return false;
    }
    text = JisToSjisString(jis, limit);
    return true;
}

// Guards the flat index unit * kRecordEntryCount + entry. Without the entry check, unit 0 with
// entry 15 would quietly read the item of unit 1, entry 0.
bool ValidEntry(int unit, int entry) {
    return unit >= 0 && unit < kRecordUnitCount && entry >= 0 && entry < kRecordEntryCount;
}

// Section `id` of per-entry items, or nullopt-like false when missing or too short.
bool FindEntryItems(const std::uint8_t* record, std::size_t received, int id, int unit, int entry,
                    SectionItems& items) {
    // `items` is replaced even when the result is false, so callers use it only after true. The
    // count needed is the index plus one: unit 2, entry 3 is item 2 * 15 + 3 = 33 and needs at
    // least 34 items.
    items = SectionItems(record, received, id);
    return ValidEntry(unit, entry) && HasItems(items, unit * kRecordEntryCount + entry + 1);
}

int DecodeUnitFlags(const std::uint8_t* record, std::size_t received, int id,
                    std::array<int, kRecordUnitCount>& flags) {
    const SectionItems items(record, received, id);
    if (!HasItems(items, kRecordUnitCount)) {
        return 1;
    }
    // Decoded aside first, so that a bad item for the last unit does not leave the caller with a
    // mix of new and old flags.
    std::array<int, kRecordUnitCount> decoded{};
    for (int u = 0; u < kRecordUnitCount; ++u) {
        if (!ReadFlagItem(items, u, decoded[static_cast<std::size_t>(u)])) {
            return 1;
        }
    }
    flags = decoded;
    return 0;
}

// One terminal takes four consecutive items starting at `first`. When a later item fails, `t`
// already holds the earlier ones, so the caller must pass a temporary and not its final output.
bool ReadTerminal(const SectionItems& items, int first, RecordTerminal& t) {
    return ReadPlainByteItem(items, first, t.registered) && ReadTextItem(items, first + 1, t.id) &&
           ReadTextItem(items, first + 2, t.name) && ReadPlainByteItem(items, first + 3, t.flag);
}

}  // namespace

int DecodeUnitRegistration(const std::uint8_t* record, std::size_t received,
                           std::array<int, kRecordUnitCount>& registered) {
    return DecodeUnitFlags(record, received, 1, registered);
}

int DecodeEntryName(const std::uint8_t* record, std::size_t received, int unit, int entry,
                    std::string& name) {
    // Only a placeholder; FindEntryItems assigns the real section before an item is read from it.
    SectionItems items(nullptr, 0, 0);
    if (!FindEntryItems(record, received, 4, unit, entry, items)) {
        return 1;
    }
    return ReadJisItem(items, unit * kRecordEntryCount + entry, kEntryNameSjisLimit, name) ? 0 : 1;
}

int DecodeAddressing(const std::uint8_t* record, std::size_t received, RecordAddressing& out) {
    std::uint16_t version = 0;
    if (!ReadVersion(record, received, version)) {
        return 1;
    }
    const bool hasGlobalAddress = version >= kVersion23;
    const SectionItems items(record, received, 5);
    if (!HasItems(items, hasGlobalAddress ? 7 : 4)) {
        return 1;
    }
    RecordAddressing a;
    if (!ReadFlagItem(items, 0, a.dhcp) || !ReadLongItem(items, 1, a.ipAddress) ||
        !ReadLongItem(items, 2, a.subnetMask) || !ReadLongItem(items, 3, a.gateway)) {
        return 1;
    }
    // For a record before 2.3 the short-circuit skips items 4 to 6, and these members of `a` keep
    // their initialisers. The same items are required from 2.3 on, so a newer record with only
    // four items has already failed above.
    if (hasGlobalAddress &&
        (!ReadPlainByteItem(items, 4, a.globalAddressSource) ||
         !ReadTextItem(items, 5, a.globalAddressUrl) || !ReadShortItem(items, 6, a.pingInterval))) {
        return 1;
    }
    out = a;
    return 0;
}

int DecodeDns(const std::uint8_t* record, std::size_t received, RecordDns& out) {
    const SectionItems items(record, received, 6);
    RecordDns dns;
    if (!HasItems(items, 3) || !ReadFlagItem(items, 0, dns.dnsAuto) ||
        !ReadLongItem(items, 1, dns.dnsPrimary) || !ReadLongItem(items, 2, dns.dnsSecondary)) {
        return 1;
    }
    out = dns;
    return 0;
}

int DecodeNtpServer(const std::uint8_t* record, std::size_t received, std::string& server) {
    const SectionItems items(record, received, 7);
    std::string text;
    if (!HasItems(items, 1) || !ReadTextItem(items, 0, text)) {
        return 1;
    }
    server = text;
    return 0;
}

int DecodeInternalClass(const std::uint8_t* record, std::size_t received, int& internalClassB) {
    const SectionItems items(record, received, 8);
    std::uint8_t byte = 0;
    if (!HasItems(items, 1) || !ReadByteItem(items, 0, byte)) {
        return 1;
    }
    // Any non-zero byte counts here, unlike the flags read by ReadFlagItem: a byte of 2 gives 1,
    // not 0.
    internalClassB = byte != 0 ? 1 : 0;
    return 0;
}

int DecodeMailCommand(const std::uint8_t* record, std::size_t received, RecordMailCommand& out) {
    const SectionItems items(record, received, 9);
    RecordMailCommand m;
    if (!HasItems(items, 2) || !ReadTextItem(items, 0, m.commandAddress) ||
        !ReadJisItem(items, 1, kTextSjisLimit, m.commandSubject)) {
        return 1;
    }
    out = m;
    return 0;
}

int DecodePopAccount(const std::uint8_t* record, std::size_t received, RecordPopAccount& out) {
    const SectionItems items(record, received, 10);
    RecordPopAccount p;
    if (!HasItems(items, 5) || !ReadTextItem(items, 0, p.popServer) ||
        !ReadShortItem(items, 1, p.popPort) || !ReadTextItem(items, 2, p.popUser) ||
        !ReadTextItem(items, 3, p.popPassword) || !ReadShortItem(items, 4, p.checkInterval)) {
        return 1;
    }
    out = p;
    return 0;
}

int DecodeNotificationMail(const std::uint8_t* record, std::size_t received,
                           RecordNotificationMail& out) {
    std::uint16_t version = 0;
    if (!ReadVersion(record, received, version)) {
        return 1;
    }
    const bool hasProviderFlag = version >= kVersion23;
    const SectionItems items(record, received, 11);
    if (!HasItems(items, hasProviderFlag ? 9 : 8)) {
        return 1;
    }
    RecordNotificationMail m;
    // The destinations take the first items, and the subject is read from the fixed index 5 below.
    // Changing the number of destinations therefore means moving the later indexes and both
    // required counts, here and in WriteNotificationMail.
    for (int i = 0; i < kRecordDestinationCount; ++i) {
        if (!ReadTextItem(items, i, m.destination[static_cast<std::size_t>(i)])) {
            return 1;
        }
    }
    if (!ReadJisItem(items, 5, kTextSjisLimit, m.subject) ||
        !ReadJisItem(items, 6, kTextSjisLimit, m.senderName) ||
        !ReadTextItem(items, 7, m.senderAddress) ||
        (hasProviderFlag && !ReadPlainByteItem(items, 8, m.useProviderSmtp))) {
        return 1;
    }
    out = m;
    return 0;
}

int DecodeSmtp(const std::uint8_t* record, std::size_t received, RecordSmtp& out) {
    const SectionItems items(record, received, 12);
    RecordSmtp s;
    if (!HasItems(items, 4) || !ReadTextItem(items, 0, s.smtpServer) ||
        !ReadShortItem(items, 1, s.smtpPort) || !ReadTextItem(items, 2, s.smtpUser) ||
        !ReadTextItem(items, 3, s.smtpPassword)) {
        return 1;
    }
    out = s;
    return 0;
}

int DecodeMailPermission(const std::uint8_t* record, std::size_t received,
                         std::array<int, kRecordUnitCount>& mailEnabled) {
    std::uint16_t version = 0;
    if (!ReadVersion(record, received, version)) {
        return 1;
    }
    // The version alone decides: an older record gets the default for every unit, even if it
    // happens to contain a section 15.
    if (version < kVersion22) {
        mailEnabled.fill(kDefaultMailEnabled);
        return 0;
    }
    return DecodeUnitFlags(record, received, 15, mailEnabled);
}

int DecodeAllUnitsMail(const std::uint8_t* record, std::size_t received, int& allUnitsMail) {
    std::uint16_t version = 0;
    if (!ReadVersion(record, received, version)) {
        return 1;
    }
    if (version < kVersion23) {
        allUnitsMail = kDefaultAllUnitsMail;
        return 0;
    }
    const SectionItems items(record, received, 16);
    int flag = 0;
    if (!HasItems(items, 1) || !ReadFlagItem(items, 0, flag)) {
        return 1;
    }
    allUnitsMail = flag;
    return 0;
}

int DecodeDynamicDns(const std::uint8_t* record, std::size_t received, RecordDynamicDns& out) {
    std::uint16_t version = 0;
    if (!ReadVersion(record, received, version)) {
        return 1;
    }
    // Starts with the default values. For a record before 2.3 the block below is skipped and these
    // defaults are copied to the output as a successful result.
    RecordDynamicDns d;
    if (version >= kVersion23) {
        const SectionItems items(record, received, 17);
        if (!HasItems(items, 5) || !ReadPlainByteItem(items, 0, d.mode) ||
            !ReadTextItem(items, 1, d.hostName) || !ReadTextItem(items, 2, d.userName) ||
            !ReadTextItem(items, 3, d.password) || !ReadTextItem(items, 4, d.updateUrl)) {
            return 1;
        }
    }
    out = d;
    return 0;
}

int DecodeWebPort(const std::uint8_t* record, std::size_t received, std::string& port) {
    std::uint16_t version = 0;
    if (!ReadVersion(record, received, version)) {
        return 1;
    }
    if (version < kVersion23) {
        port = kDefaultWebPort;
        return 0;
    }
    const SectionItems items(record, received, 18);
    int number = 0;
    if (!HasItems(items, 1) || !ReadShortItem(items, 0, number)) {
        return 1;
    }
    // The number is formatted anew, so the text has no leading zeros: a port entered as "0080" is
    // encoded as 80 and comes back as "80".
    port = std::to_string(number);
    return 0;
}

int DecodeWebAccess(const std::uint8_t* record, std::size_t received, RecordWebAccess& out) {
    std::uint16_t version = 0;
    if (!ReadVersion(record, received, version)) {
        return 1;
    }
    RecordWebAccess web;
    if (version >= kVersion23) {
        const SectionItems items(record, received, 19);
        if (!HasItems(items, 2 + 4 * kRecordTerminalCount) ||
            !ReadTextItem(items, 0, web.webPassword) ||
            !ReadPlainByteItem(items, 1, web.loginRestricted)) {
            return 1;
        }
        for (int i = 0; i < kRecordTerminalCount; ++i) {
            // Terminal i starts at item 2 + 4 * i, after the password and the restriction flag:
            // terminal 3 uses items 14 to 17. The count check above covers the last terminal's
            // four items too.
            if (!ReadTerminal(items, 2 + 4 * i, web.terminals[static_cast<std::size_t>(i)])) {
                return 1;
            }
        }
    }
    out = web;
    return 0;
}

int DecodeMailInterval(const std::uint8_t* record, std::size_t received, int unit, int entry,
                       std::int8_t& interval) {
    std::uint16_t version = 0;
    // The entry is checked before the version, so an invalid unit or entry is an error for old
    // records as well and does not receive the default.
    if (!ReadVersion(record, received, version) || !ValidEntry(unit, entry)) {
        return 1;
    }
    if (version < kVersion24) {
        interval = kDefaultMailInterval;
        return 0;
    }
    SectionItems items(nullptr, 0, 0);
    std::uint8_t byte = 0;
    if (!FindEntryItems(record, received, 20, unit, entry, items) ||
        !ReadByteItem(items, unit * kRecordEntryCount + entry, byte)) {
        return 1;
    }
    // The cast restores the sign that the encoder's masking removed: 0xFF becomes -1 and 0xFE
    // becomes -2, while 0 to 127 stay as they are.
    interval = static_cast<std::int8_t>(byte);
    return 0;
}

int DecodeSilenceHours(const std::uint8_t* record, std::size_t received, int unit, int entry,
                       std::uint8_t& hours) {
    std::uint16_t version = 0;
    if (!ReadVersion(record, received, version) || !ValidEntry(unit, entry)) {
        return 1;
    }
    if (version < kVersion26) {
        hours = kDefaultSilenceHours;
        return 0;
    }
    SectionItems items(nullptr, 0, 0);
    if (!FindEntryItems(record, received, 24, unit, entry, items) ||
        !ReadByteItem(items, unit * kRecordEntryCount + entry, hours)) {
        return 1;
    }
    return 0;
}

int DecodeQuietHours(const std::uint8_t* record, std::size_t received, int unit, int entry,
                     RecordQuietHours& quiet) {
    std::uint16_t version = 0;
    if (!ReadVersion(record, received, version) || !ValidEntry(unit, entry)) {
        return 1;
    }
    if (version < kVersion27) {
        quiet = RecordQuietHours{};
        return 0;
    }
    SectionItems items(nullptr, 0, 0);
    RecordItem item;
    if (!FindEntryItems(record, received, 25, unit, entry, items) ||
        !ItemOfLength(items, unit * kRecordEntryCount + entry, 4, item)) {
        return 1;
    }
    // Start is in the first two bytes, end in the last two. The bytes FF FF 05 46 give start -1
    // and end 1350; without the casts the start would read as 65535.
    quiet.start = static_cast<std::int16_t>(ReadU16(item.data));
    quiet.end = static_cast<std::int16_t>(ReadU16(item.data + 2));
    return 0;
}

int DecodeRecord(const std::uint8_t* record, std::size_t received, SettingsRecordData& data,
                 int* failedSection) {
    int failed = 0;
    // Each step names its section; the first failing one ends the decoding.
    const auto step = [&failed](int section, int error) {
        // Keeps the first failure, so the reported section is the one that ended the decoding. The
        // return value tells the caller whether to go on.
        if (error != 0 && failed == 0) {
            failed = section;
        }
        return failed == 0;
    };
    const auto finish = [&failed, failedSection] {
        if (failedSection != nullptr) {
            *failedSection = failed;
        }
        return failed == 0 ? 0 : 1;
    };
    if (!step(1, DecodeUnitRegistration(record, received, data.unitRegistered))) {
        return finish();
    }
    for (int u = 0; u < kRecordUnitCount; ++u) {
        for (int e = 0; e < kRecordEntryCount; ++e) {
            const auto ui = static_cast<std::size_t>(u);
            const auto ei = static_cast<std::size_t>(e);
            // The || chain matters: each decoder runs only if the step before it succeeded, so
            // nothing is stored after the first error. In a record before 2.4, sections 20, 24 and
            // 25 all yield defaults, and only section 4 has to be present here.
            if (!step(20, DecodeMailInterval(record, received, u, e, data.mailInterval[ui][ei])) ||
                !step(24, DecodeSilenceHours(record, received, u, e, data.silenceHours[ui][ei])) ||
                !step(25, DecodeQuietHours(record, received, u, e, data.quietHours[ui][ei])) ||
                !step(4, DecodeEntryName(record, received, u, e, data.entryName[ui][ei]))) {
                return finish();
            }
        }
    }
    if (!step(15, DecodeMailPermission(record, received, data.mailEnabled))) {
        return finish();
    }
    // Section 5's global address and ping values are stored last, as the wizard does.
    RecordAddressing addressing = data.addressing;
    if (!step(5, DecodeAddressing(record, received, addressing))) {
        return finish();
    }
    // Only these four values are stored now. If one of the sections below fails, data has the new
    // addresses but still its earlier global address source, URL and ping interval.
    data.addressing.dhcp = addressing.dhcp;
    data.addressing.ipAddress = addressing.ipAddress;
    data.addressing.subnetMask = addressing.subnetMask;
    data.addressing.gateway = addressing.gateway;
    if (!step(6, DecodeDns(record, received, data.dns)) ||
        !step(7, DecodeNtpServer(record, received, data.ntpServer)) ||
        !step(8, DecodeInternalClass(record, received, data.internalClassB)) ||
        !step(9, DecodeMailCommand(record, received, data.mailCommand)) ||
        !step(10, DecodePopAccount(record, received, data.pop)) ||
        !step(11, DecodeNotificationMail(record, received, data.mail)) ||
        !step(12, DecodeSmtp(record, received, data.smtp)) ||
        !step(16, DecodeAllUnitsMail(record, received, data.allUnitsMail)) ||
        !step(17, DecodeDynamicDns(record, received, data.ddns)) ||
        !step(18, DecodeWebPort(record, received, data.webPort)) ||
        !step(19, DecodeWebAccess(record, received, data.web))) {
        return finish();
    }
    // For a record before 2.3 `addressing` carries the defaults set by DecodeAddressing, so they
    // replace whatever data held before the call.
    data.addressing.globalAddressSource = addressing.globalAddressSource;
    data.addressing.globalAddressUrl = addressing.globalAddressUrl;
    data.addressing.pingInterval = addressing.pingInterval;
    return finish();
}
