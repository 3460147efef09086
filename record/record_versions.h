// Older versions of the settings record. Home servers answer records of versions 2.0 to 2.7;
// each version holds the sections 1..N below, and sections 5 and 11 gained items in 2.3:
//   2.0, 2.1: 1-14 (section 5: 4 items, section 11: 8 items)   2.2: 1-15
//   2.3: 1-19 (section 5: 7 items, section 11: 9 items)          2.4: 1-20
//   2.5: 1-23                                                    2.6: 1-24      2.7: 1-25
// Sections 21 to 23 are never decoded; that they arrived with 2.5 is assumed (the numbering
// leaves no other place between 2.4 and 2.6).
// Used to make records of older versions, for example by the emulator and the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Number of sections (1..N) that a record of this version holds; 0 for a version outside
// 2.0 to 2.7.
int SectionCountOfVersion(std::uint16_t version);

// Number of items of section `id` in a record of this version (sections 5 and 11 differ).
// -1 when the version does not hold the section.
int ItemCountOfVersion(std::uint16_t version, int id, int currentCount);

// Rewrites a valid record (ValidateRecord == 0) as a record of `version`: sections beyond the
// version's last are dropped, sections 5 and 11 lose the items added in 2.3, the version word,
// length and checksum are set. The result is valid. Returns 0, or 1 (out unchanged) when the
// record is not valid, the version is outside 2.0 to 2.7 or newer than the record's.
int DowngradeRecord(const std::uint8_t* record, std::size_t received, std::uint16_t version,
                    std::vector<std::uint8_t>& out);
