// Text conversions against iconv on the same mixed Japanese and ASCII text (goal: at least three
// times iconv's throughput), and encode + validate + decode of a full settings record.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "record/japanese_text.h"
#include "record/record_codec.h"

namespace {

// Mixed text as the record carries it: names, subjects, addresses (Shift-JIS).
std::string MixedSjisText() {
    const std::string sentence =
        "\x83\x7a\x81\x5b\x83\x80\x83\x54\x81\x5b\x83\x6f\x81\x5b"  // ホームサーバー
        "KRM-N640 "
        "\x82\xcc\x90\xdd\x92\xe8\x82\xf0\x8a\xae\x97\xb9\x82\xb5\x82\xdc\x82\xb5\x82\xbd"  // の設定を完了しました
        "\x81\x42 mail: user@example.jp "
        "\x83\x47\x83\x41\x83\x52\x83\x93 15W "      // エアコン
        "\x8c\xba\x8a\xd6\x83\x68\x83\x41 (door) ";  // 玄関ドア
    // Whole sentences are appended, so no two-byte character is cut at the end. One sentence is 97
    // bytes: 41 copies make 3977, still under 4000, so a 42nd is added and the text ends at 4074
    // bytes.
    std::string text;
    while (text.size() < 4000) {
        text += sentence;
    }
    return text;
}

// Owns one conversion descriptor from construction to destruction. Copying is deleted because two
// owners would close the same descriptor twice.
class IconvConverter {
public:
    IconvConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~IconvConverter() {
        if (ok()) {
            iconv_close(cd_);
        }
    }
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    // iconv_open reports failure as -1 cast to iconv_t, not as null.
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts text into out; returns the bytes written or -1.
    long Convert(const std::string& text, std::vector<char>& out) {
        // Null arguments put the descriptor back into its initial shift state, so a call starts
        // clear of whatever state the one before it left.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        char* outPtr = out.data();
        std::size_t outLeft = out.size();
        // The second call has no input: it writes the sequence that returns a stateful encoding
        // such as ISO-2022-JP to ASCII. Without it, text ending in kanji would lack its closing
        // escape. Too little room in out makes either call fail.
        if (iconv(cd_, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
            iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
            return -1;
        }
        return static_cast<long>(out.size() - outLeft);
    }

private:
    iconv_t cd_;
};

const std::string& SjisText() {
    // Built on the first call and shared afterwards. The benchmarks take the reference before
    // their timed loops, so building the text is not measured.
    static const std::string text = MixedSjisText();
    return text;
}

const std::string& JisText() {
    static const std::string text = SjisToJisString(SjisText(), 1 << 20);
    return text;
}

void BM_SjisToJis(benchmark::State& state) {
    const std::string& source = SjisText();
    // Each switch between kanji and ASCII adds a three-byte escape sequence in JIS, so the output
    // outgrows the source; four times 4074 bytes gives 16296.
    std::vector<char> out(source.size() * 4);
    for (auto _ : state) {
        // DoNotOptimize keeps the result alive and ClobberMemory makes the writes to out count as
        // observed; otherwise the compiler could drop work whose output is not read.
        benchmark::DoNotOptimize(
            SjisToJis(source.c_str(), static_cast<int>(out.size() - 1), out.data()));
        benchmark::ClobberMemory();
    }
    // Source bytes are counted, not output bytes, so the rate compares directly with the iconv
    // benchmark of the same direction.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}

void BM_IconvSjisToJis(benchmark::State& state) {
    const std::string& source = SjisText();
    IconvConverter converter("ISO-2022-JP", "SHIFT_JIS");
    std::vector<char> out(source.size() * 4);
    // One untimed trial run: the timed loop does not look at the result, so an unsupported
    // encoding or a failing conversion has to be caught here.
    if (!converter.ok() || converter.Convert(source, out) < 0) {
        state.SkipWithError("iconv cannot convert SHIFT_JIS to ISO-2022-JP");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(converter.Convert(source, out));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}

void BM_JisToSjis(benchmark::State& state) {
    const std::string& source = JisText();
    std::vector<char> out(source.size() + 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            JisToSjis(source.c_str(), static_cast<int>(out.size() - 1), out.data()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}

void BM_IconvJisToSjis(benchmark::State& state) {
    const std::string& source = JisText();
    IconvConverter converter("SHIFT_JIS", "ISO-2022-JP");
    std::vector<char> out(source.size() + 16);
    if (!converter.ok() || converter.Convert(source, out) < 0) {
        state.SkipWithError("iconv cannot convert ISO-2022-JP to SHIFT_JIS");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(converter.Convert(source, out));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}

// Every text as long as its field takes, Japanese where the field converts.
SettingsRecordData FullData() {
    SettingsRecordData d;
    // Twenty bytes end on a character boundary: seven two-byte characters (14 bytes), then the six
    // ASCII bytes KRM-N6.
    const std::string name = SjisText().substr(0, 20);
    const std::string longText(100, 'x');
    for (auto& unit : d.entryName) {
        unit.fill(name);
    }
    d.addressing.globalAddressUrl = longText;
    d.ntpServer = longText;
    d.mailCommand = {longText, SjisText().substr(0, 40)};
    d.mail.destination.fill(longText);
    d.mail.subject = SjisText().substr(0, 40);
    d.mail.senderName = SjisText().substr(0, 40);
    d.ddns = {2, longText, longText, longText, std::string(220, 'u')};
    for (auto& t : d.web.terminals) {
        t = {1, longText, longText, 0};
    }
    for (auto& row : d.preset.rows) {
        row.tapName = name;
    }
    return d;
}

void BM_RecordEncodeValidateDecode(benchmark::State& state) {
    const SettingsRecordData data = FullData();
    std::vector<std::uint8_t> record(kRecordBufferSize);
    SettingsRecordData decoded;
    for (auto _ : state) {
        if (EncodeRecord(data, record.size(), record.data()) != 0) {
            state.SkipWithError("encoding failed");
            return;
        }
        // The length is read back from the encoded record, because the buffer has the full
        // kRecordBufferSize and the checks below take the record's own length.
        const std::size_t length = RecordLength(record.data(), record.size());
        if (ValidateRecord(record.data(), length) != 0 ||
            DecodeRecord(record.data(), length, decoded) != 0) {
            state.SkipWithError("the record does not read back");
            return;
        }
        benchmark::ClobberMemory();
    }
    // Every iteration encodes the same data, so the last record's length holds for all of them. It
    // is counted once per iteration, although three steps work on the record.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            RecordLength(record.data(), record.size()));
}

}  // namespace

BENCHMARK(BM_SjisToJis);
BENCHMARK(BM_IconvSjisToJis);
BENCHMARK(BM_JisToSjis);
BENCHMARK(BM_IconvJisToSjis);
BENCHMARK(BM_RecordEncodeValidateDecode);

BENCHMARK_MAIN();
