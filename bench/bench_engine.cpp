// SPDX-License-Identifier: MIT
// Conversion speed against a stand-in for the speed limit: a bare loop that
// writes "&#NNN;" for every UTF-16 unit from a precomputed table. All figures
// are input bytes (UTF-16) per second.
//
//   bench_engine                       baseline, types 0 and 2 on 10 MB; type 2 on 1 and 10 MB
//   bench_engine --with-100mb          also type 2 on 100 MB (needs a few GB of memory)
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/random_source.h"
#include "engine/tessaron_core.h"

namespace {

constexpr std::size_t kMegabyte = 1024 * 1024;

// Mixed text of the given size in bytes: mostly English words, about one unit
// in ten Japanese (kana and kanji, below and above U+8000), mail links and
// tags, CR LF line breaks.
std::u16string MixedText(std::size_t bytes) {
    static const std::u16string_view kWords[] = {
        u"the ",     u"mail ",         u"address ",    u"of ",     u"our ",  u"office ",
        u"is ",      u"written ",      u"here, ",      u"please ", u"send ", u"questions ",
        u"to ",      u"support. ",     u"Thank you! ", u"<b>",     u"</b> ", u"<p>",
        u"</p>\r\n", u"(2024-06-13) ", u"#1 ",         u"100% ",
    };
    static const std::u16string_view kJapanese[] = {
        u"\u3053\u3093\u306b\u3061\u306f", u"\u30e1\u30fc\u30eb",       u"\u65e5\u672c\u8a9e",
        u"\u554f\u3044\u5408\u308f\u305b", u"\u8aad\u307f\u307e\u3059", u"\u9023\u7d61",
    };
    static const std::u16string_view kLinks[] = {
        u"<a href=\"mailto:info@example.com\">info@example.com</a> ",
        u"<a href=\"https://example.org/contact#form\">contact</a> ",
    };
    const std::size_t units = bytes / sizeof(char16_t);
    std::u16string text;
    text.reserve(units + 64);
    glyphveil::RandomSource random(2024);
    std::size_t japanese = 0;
    while (text.size() < units) {
        const std::uint32_t pick = random.Draw(100);
        if (japanese * 10 < text.size()) {
            const auto& piece = kJapanese[random.Draw(std::size(kJapanese))];
            text += piece;
            japanese += piece.size();
        } else if (pick < 2) {
            text += kLinks[random.Draw(std::size(kLinks))];
        } else {
            text += kWords[random.Draw(std::size(kWords))];
        }
    }
    text.resize(units);
    return text;
}

const std::u16string& TextOfSize(std::size_t bytes) {
    static std::vector<std::pair<std::size_t, std::unique_ptr<std::u16string>>> texts;
    for (const auto& [size, text] : texts)
        if (size == bytes) return *text;
    texts.emplace_back(bytes, std::make_unique<std::u16string>(MixedText(bytes)));
    return *texts.back().second;
}

// "&#" digits ";" for every unit, eight units a block.
struct Reference {
    char16_t text[8];
    std::uint8_t length;
};

const std::array<Reference, 0x10000>& ReferenceTable() {
    static const auto table = [] {
        auto t = std::make_unique<std::array<Reference, 0x10000>>();
        for (unsigned code = 0; code < 0x10000; ++code) {
            const std::string s = "&#" + std::to_string(code) + ";";
            Reference& r = (*t)[code];
            r = Reference{};
            for (char c : s) r.text[r.length++] = static_cast<char16_t>(c);
        }
        return t;
    }();
    return *table;
}

void BM_Baseline_ReferenceForEveryUnit(benchmark::State& state) {
    const std::u16string& text = TextOfSize(static_cast<std::size_t>(state.range(0)) * kMegabyte);
    const auto& table = ReferenceTable();
    for (auto _ : state) {
        std::u16string out;
        out.resize(text.size() * 8);
        char16_t* next = out.data();
        for (char16_t unit : text) {
            const Reference& r = table[unit];
            std::memcpy(next, r.text, sizeof r.text);
            next += r.length;
        }
        out.resize(static_cast<std::size_t>(next - out.data()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
}

void RunEngine(benchmark::State& state, std::int32_t encodeType) {
    const std::u16string& text = TextOfSize(static_cast<std::size_t>(state.range(0)) * kMegabyte);
    std::size_t outputUnits = 0;
    for (auto _ : state) {
        glyphveil::TessaronCore engine(std::make_shared<glyphveil::RandomSource>(1));
        engine.SetEncodeType(encodeType);
        engine.SetUseHexCode(glyphveil::kHexDecimal);
        const std::u16string out = engine.ConvertStrings(text);
        outputUnits = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
    state.counters["output_per_input"] =
        static_cast<double>(outputUnits) / static_cast<double>(text.size());
}

void BM_Engine_Type0(benchmark::State& state) { RunEngine(state, glyphveil::kEncodeNormal); }
void BM_Engine_Type2(benchmark::State& state) { RunEngine(state, glyphveil::kEncodeMixed); }

BENCHMARK(BM_Baseline_ReferenceForEveryUnit)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_Type0)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_Type2)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The 100 MB run is opt-in: it takes a few GB and a while.
    bool with100 = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--with-100mb") == 0) {
            with100 = true;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (with100) {
        benchmark::RegisterBenchmark("BM_Engine_Type2", BM_Engine_Type2)
            ->Arg(100)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
