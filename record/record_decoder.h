// Decoders of the settings record, one per section or per entry.
//
// Every decoder takes the received record and the number of bytes received, reads nothing
// beyond min(received, stated length), and returns 0 on success or 1 on error; on error the
// output is left unchanged. A decoder fails when its section is missing, has fewer items than
// it reads, or holds an item whose length does not fit the value (a byte item must be 1 byte,
// a short 2, a long 4, a pair 4). Extra items are ignored. Decoders do not validate the record;
// callers run ValidateRecord first, but a decoder on any bytes is still safe.
//
// Version defaults: when the record's version (offset 2) is older than the one that introduced a
// section, the decoder does not look for it and returns that section's default without error:
// section 5 items 5-7 and section 11 item 9 (2.3), 15 (2.2), 16 to 19 (2.3), 20 (2.4), 24 (2.6),
// 25 (2.7). The defaults are the member initialisers of settings_record_data.h.
//
// Values come back in the model's form: texts as Shift-JIS strings (entry names converted with
// JisToSjis into at most 20 bytes, the command subject, subject and sender name into at most 40,
// the other texts as they stand, up to their first NUL or the end of the item); the flags of
// sections 1, 5 (dhcp), 6, 15 and 16 as 1 when the byte is exactly 1 and 0 otherwise; the
// internal class as 1 when non-zero; other bytes and 16-bit numbers as they stand (no sign
// extension), except the mail interval (signed byte, 0xFF = -1) and quiet hours (signed 16-bit,
// 0xFFFF = -1); the web port as decimal text.
//
// Sections 2, 3, 13, 14 and 21 to 23 are written but never decoded.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "record/settings_record_data.h"

inline constexpr int kEntryNameSjisLimit = 20;  // decoded entry names, bytes
inline constexpr int kTextSjisLimit = 40;       // decoded subjects and sender name, bytes

// Section 1: registered flag per unit.
int DecodeUnitRegistration(const std::uint8_t* record, std::size_t received,
                           std::array<int, kRecordUnitCount>& registered);
// Section 4, item unit * 15 + entry. unit 0..3, entry 0..14 (else error).
int DecodeEntryName(const std::uint8_t* record, std::size_t received, int unit, int entry,
                    std::string& name);
// Section 5 (7 items from version 2.3, 4 before).
int DecodeAddressing(const std::uint8_t* record, std::size_t received, RecordAddressing& out);
// Section 6.
int DecodeDns(const std::uint8_t* record, std::size_t received, RecordDns& out);
// Section 7.
int DecodeNtpServer(const std::uint8_t* record, std::size_t received, std::string& server);
// Section 8: 0 class A, 1 class B.
int DecodeInternalClass(const std::uint8_t* record, std::size_t received, int& internalClassB);
// Section 9.
int DecodeMailCommand(const std::uint8_t* record, std::size_t received, RecordMailCommand& out);
// Section 10.
int DecodePopAccount(const std::uint8_t* record, std::size_t received, RecordPopAccount& out);
// Section 11 (9 items from version 2.3, 8 before).
int DecodeNotificationMail(const std::uint8_t* record, std::size_t received,
                           RecordNotificationMail& out);
// Section 12.
int DecodeSmtp(const std::uint8_t* record, std::size_t received, RecordSmtp& out);
// Section 15: mail permission per unit.
int DecodeMailPermission(const std::uint8_t* record, std::size_t received,
                         std::array<int, kRecordUnitCount>& mailEnabled);
// Section 16.
int DecodeAllUnitsMail(const std::uint8_t* record, std::size_t received, int& allUnitsMail);
// Section 17.
int DecodeDynamicDns(const std::uint8_t* record, std::size_t received, RecordDynamicDns& out);
// Section 18: the port as decimal text ("80").
int DecodeWebPort(const std::uint8_t* record, std::size_t received, std::string& port);
// Section 19 (42 items).
int DecodeWebAccess(const std::uint8_t* record, std::size_t received, RecordWebAccess& out);
// Section 20, item unit * 15 + entry.
int DecodeMailInterval(const std::uint8_t* record, std::size_t received, int unit, int entry,
                       std::int8_t& interval);
// Section 24, item unit * 15 + entry.
int DecodeSilenceHours(const std::uint8_t* record, std::size_t received, int unit, int entry,
                       std::uint8_t& hours);
// Section 25, item unit * 15 + entry.
int DecodeQuietHours(const std::uint8_t* record, std::size_t received, int unit, int entry,
                     RecordQuietHours& quiet);

// The one decoding of a whole record, used by the wizard (DecodeSettings of
// app/settings_mapping.h), the n640-record tool, the tests, the fuzzers and the benchmarks.
// Runs the decoders in the order the wizard reads the settings, stopping at the first error
// (returns 1), and stores each value into data as soon as it is decoded; data's other members
// (sections never decoded, and everything after an error) keep their values:
//   1 -> unitRegistered; for each unit and entry: 20, 24, 25, 4; 15; 5 (dhcp and the three
//   addresses); 6; 7; 8; 9; 10; 11; 12; 16; 17; 18; 19; then section 5's global address source,
//   URL and ping interval.
// `failedSection`, when not null, receives the id of the section whose decoder failed, or 0.
int DecodeRecord(const std::uint8_t* record, std::size_t received, SettingsRecordData& data,
                 int* failedSection = nullptr);
