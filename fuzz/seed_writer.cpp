// Writes the fuzz seed corpus: valid settings records of versions 2.0 to 2.7 (factory settings
// and a filled model with Japanese names) and ISO-2022-JP texts with every escape sequence.
// Usage: fuzz_seed_writer <record seed folder> <jis seed folder>
#include <cstdio>
#include <string>
#include <vector>

#include "record/japanese_text.h"
#include "record/record_codec.h"

namespace {

bool WriteFile(const std::string& path, const void* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    // A short write is remembered, not returned at once, so that the file is still closed.
    const bool ok = std::fwrite(data, 1, size, file) == size;
    // fclose stands first in the condition so it runs even after a short write; it also flushes
    // buffered bytes, so an error that shows up only then makes the result false.
    return std::fclose(file) == 0 && ok;
}

// Japanese texts are given as Shift-JIS bytes. Fields not set here keep the defaults of
// SettingsRecordData. Unit index 2 is left unregistered yet has quiet hours, so the seeds hold
// that mix too.
SettingsRecordData FilledData() {
    SettingsRecordData d;
    d.unitRegistered = {1, 1, 0, 1};
    d.entryName[0][0] = "\x83\x47\x83\x41\x83\x52\x83\x93";  // エアコン
    d.entryName[1][4] = "\x8f\xc6\x96\xbe";                  // 照明
    d.entryName[3][14] = "extra";
    d.addressing = {0, 0xC0A80105, 0xFFFFFF00, 0xC0A80101, 1, "http://ip.example.jp/", 5};
    d.ntpServer = "ntp.example.jp";
    d.mailCommand = {"cmd@example.jp", "\x90\xdd\x92\xe8"};  // 設定
    d.mail.destination[0] = "to@example.jp";
    d.mail.subject = "\x92\x6d\x82\xe7\x82\xb9";
    d.ddns = {2, "host", "user", "pw", "http://ddns.example.jp/u"};
    d.webPort = "8080";
    d.web.terminals[2] = {1, "id2", "phone<br>2", 0};
    d.mailInterval[0][1] = -1;
    d.quietHours[2][3] = {600, 1200};
    return d;
}

// Two models times eight minor versions give 16 files, from record-0-2.0 to record-1-2.7. The
// first failure ends the run and leaves the files already written in place.
bool WriteRecords(const std::string& folder) {
    const std::vector<SettingsRecordData> models = {SettingsRecordData{}, FilledData()};
    for (std::size_t m = 0; m < models.size(); ++m) {
        std::vector<std::uint8_t> full(kRecordBufferSize);
        if (EncodeRecord(models[m], full.size(), full.data()) != 0) {
            return false;
        }
        // The buffer has the full capacity; cutting it to the encoded length keeps the unused tail
        // out of the downgrade.
        full.resize(RecordLength(full.data(), full.size()));
        for (int minor = 0; minor <= 7; ++minor) {
            std::vector<std::uint8_t> record;
            // The major version sits in the high byte: minor 7 gives 0x0207.
            if (DowngradeRecord(full.data(), full.size(),
                                static_cast<std::uint16_t>(0x0200 + minor), record) != 0) {
                return false;
            }
            const std::string path =
                folder + "/record-" + std::to_string(m) + "-2." + std::to_string(minor);
            if (!WriteFile(path, record.data(), record.size())) {
                return false;
            }
        }
    }
    return true;
}

bool WriteJisTexts(const std::string& folder) {
    // The first literal is split because a hex escape takes every hex digit that follows, so
    // "\xa0b" would be read as one escape. The later escape texts are written raw: one ends in a
    // lone ESC, and the last never switches back from two-byte mode.
    const std::vector<std::string> texts = {
        SjisToJisString("a\x82\xa0"
                        "b\x88\x9f\x88\x9f"
                        "c",
                        130),
        "\x1b$@$\"\x1b(J\\~",
        "\x1b$B0!\x1b(Hx\x1b(I1\x1b$A\x1b",
        "plain ascii text",
        "\x1b$B$\"",
    };
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string path = folder + "/jis-" + std::to_string(i);
        if (!WriteFile(path, texts[i].data(), texts[i].size())) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seed_writer <record folder> <jis folder>\n");
        return 2;
    }
    // The folders must exist already, since fopen creates none. When the records fail, the texts
    // are not tried.
    if (!WriteRecords(argv[1]) || !WriteJisTexts(argv[2])) {
        std::fprintf(stderr, "fuzz_seed_writer: cannot write the seeds\n");
        return 1;
    }
    return 0;
}
