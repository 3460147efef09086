// Any bytes as a received settings record: ValidateRecord, then every decoder. libFuzzer hands
// over a buffer of exactly `size` bytes, so AddressSanitizer catches any read past it.
// Checked beyond "no crash": a valid record downgrades to valid older records, and what the
// decoders read from it encodes again into a valid record.
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "record/record_codec.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void RunEveryDecoder(const std::uint8_t* data, std::size_t size) {
    SettingsRecordData d;
    DecodeUnitRegistration(data, size, d.unitRegistered);
    // The first and last entry, the places just outside, and one place the input picks
    // (DecodeRecord has read every place up to the first failure already).
    const int pickedUnit = size > 0 ? data[size - 1] % kRecordUnitCount : 0;
    const int pickedEntry = size > 1 ? data[size - 2] % kRecordEntryCount : 0;
    const std::pair<int, int> places[] = {{0, 0},
                                          {kRecordUnitCount - 1, kRecordEntryCount - 1},
                                          {pickedUnit, pickedEntry},
                                          {-1, 0},
                                          {0, -1},
                                          {kRecordUnitCount, 0},
                                          {0, kRecordEntryCount}};
    for (const auto& [u, e] : places) {
        {
            std::string name;
            std::int8_t interval = 0;
            std::uint8_t hours = 0;
            RecordQuietHours quiet;
            DecodeEntryName(data, size, u, e, name);
            DecodeMailInterval(data, size, u, e, interval);
            DecodeSilenceHours(data, size, u, e, hours);
            DecodeQuietHours(data, size, u, e, quiet);
        }
    }
    DecodeAddressing(data, size, d.addressing);
    DecodeDns(data, size, d.dns);
    DecodeNtpServer(data, size, d.ntpServer);
    DecodeInternalClass(data, size, d.internalClassB);
    DecodeMailCommand(data, size, d.mailCommand);
    DecodePopAccount(data, size, d.pop);
    DecodeNotificationMail(data, size, d.mail);
    DecodeSmtp(data, size, d.smtp);
    DecodeMailPermission(data, size, d.mailEnabled);
    DecodeAllUnitsMail(data, size, d.allUnitsMail);
    DecodeDynamicDns(data, size, d.ddns);
    DecodeWebPort(data, size, d.webPort);
    DecodeWebAccess(data, size, d.web);
    for (int id = 0; id <= 26; ++id) {
        const SectionItems items(data, size, id);
        RecordItem item;
        for (int i = 0; i < items.count(); ++i) {
            items.Item(i, item);
        }
    }
}

void CheckValidRecord(const std::uint8_t* data, std::size_t size) {
    for (std::uint16_t version = kOldestRecordVersion; version <= RecordVersion(data, size);
         ++version) {
        std::vector<std::uint8_t> older;
        Require(DowngradeRecord(data, size, version, older) == 0);
        Require(ValidateRecord(older.data(), older.size()) == 0);
    }
    SettingsRecordData decoded;
    if (DecodeRecord(data, size, decoded) != 0) {
        return;
    }
    std::vector<std::uint8_t> encoded(kRecordBufferSize);
    Require(EncodeRecord(decoded, encoded.size(), encoded.data()) == 0);
    Require(ValidateRecord(encoded.data(), RecordLength(encoded.data(), encoded.size())) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int valid = ValidateRecord(data, size);
    SettingsRecordData decoded;
    DecodeRecord(data, size, decoded);
    RunEveryDecoder(data, size);
    if (valid == 0) {
        CheckValidRecord(data, size);
    }
    return 0;
}
