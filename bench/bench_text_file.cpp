// SPDX-License-Identifier: MIT
// Reading and writing a 10 MB page: decoding with line gathering, and encoding.
#include <benchmark/benchmark.h>

#include <string>

#include "frame/text_file.h"
#include "platform/core/text_codec.h"

namespace {

using namespace glyphveil;

// Whole lines are appended until the page reaches at least this size, so each page overshoots it
// by less than one line.
constexpr std::size_t kPageBytes = 10 * 1024 * 1024;

// A Japanese page of 10 MB in the given encoding: markup, kana and kanji, an
// address, CR LF line ends.
std::string PageBytes(TextEncoding encoding) {
    const std::u16string line =
        u"<p class=\"note\">\u304A\u554F\u3044\u5408\u308F\u305B\u306F "
        u"<a href=\"mailto:info@example.jp\">info@example.jp</a> "
        u"\u307E\u3067\u3002\uFF76\uFF80\uFF76\uFF85 \u9023\u7D61\u5148</p>\r\n";
    std::string lineBytes;
    // Both encodings carry the same text, so the two pages differ only in bytes per character and
    // hold different line counts at the same size.
    if (encoding == TextEncoding::Cp932)
        codec::EncodeCp932(line, lineBytes);
    else
        codec::EncodeUtf8(line, lineBytes);
    std::string bytes;
    // The extra line of capacity covers the last append past kPageBytes, so building the page
    // never reallocates.
    bytes.reserve(kPageBytes + lineBytes.size());
    while (bytes.size() < kPageBytes) bytes += lineBytes;
    return bytes;
}

void DecodePage(benchmark::State& state, TextEncoding encoding) {
    // Built once outside the timed loop, so only decoding is measured.
    const std::string bytes = PageBytes(encoding);
    for (auto _ : state) {
        TextFileContent content = DecodeTextFileBytes(bytes);
        benchmark::DoNotOptimize(content.text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void EncodePage(benchmark::State& state, TextEncoding encoding) {
    // Encoding starts from the decoded page, so it works on the same text the decode cases
    // produce.
    const std::u16string text = DecodeTextFileBytes(PageBytes(encoding)).text;
    std::size_t written = 0;
    for (auto _ : state) {
        // Reset per run, so written is one run's output size, which multiplied by the iteration
        // count gives the byte rate.
        written = 0;
        EncodeTextFile(text, encoding, -1, [&](std::string_view chunk) {
            written += chunk.size();
            return true;
        });
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * written));
}

// Four cases: decode and encode, each in UTF-8 and Cp932.
BENCHMARK_CAPTURE(DecodePage, Utf8, TextEncoding::Utf8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodePage, Cp932, TextEncoding::Cp932)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EncodePage, Utf8, TextEncoding::Utf8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EncodePage, Cp932, TextEncoding::Cp932)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
