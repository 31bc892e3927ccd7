// SPDX-License-Identifier: MIT
// Lexer and whole-page encoding on realistic pages of about 1 and 10 MB, and
// the /FE routine on a 10 MB file with the process's peak memory as a
// multiple of the file size (run it alone, e.g.
// --benchmark_filter=EncodeHTMLFile, for a clean peak).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "html/html_lexer.h"
#include "pageencode/page_encoder.h"

namespace glyphveil {
namespace {

// One block of an ordinary page: markup, text, links, entities, a script.
constexpr char16_t kBlock[] =
    u"<div class=\"card\">\r\n<h2 title=\"Contact > Sales\">Contact &amp; sales</h2>\r\n"
    u"<p>Write to <a href=\"mailto:sales@example.com?subject=Offer%20request&amp;body=Hi\">"
    u"sales@example.com</a> or call +81 3 1234 5678. Prices &gt; 100&nbsp;&euro; are net; "
    u"&copy;2024 Example Ltd. お問い合わせは平日 9:00&ndash;17:00 まで。</p>\r\n"
    u"<!-- reviewed by web@example.com -->\r\n"
    u"<script>if (a < b && c > d) { show(\"x@y\"); }</script>\r\n"
    u"<p><img src=\"logo.png\" alt=\"Logo\" width=\"40\"> <a "
    u"href=\"https://www.example.com/a/b?q=1#top\">"
    u"Home</a></p>\r\n</div>\r\n";

std::u16string MakePage(std::size_t units) {
    std::u16string page = u"<!DOCTYPE html>\r\n<html><head><title>Bench</title></head><body>\r\n";
    while (page.size() < units) page += kBlock;
    return page + u"</body></html>";
}

const std::u16string& Page(std::size_t megabytes) {
    static std::u16string small = MakePage(1u << 20);
    static std::u16string large = MakePage(10u << 20);
    return megabytes == 1 ? small : large;
}

void SetUnits(benchmark::State& state, std::size_t units) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * units));
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * units * sizeof(char16_t)));
}

void BM_LexHtml(benchmark::State& state) {
    const std::u16string& page = Page(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        HtmlLexer lexer(page);
        HtmlSpan span;
        std::size_t count = 0;
        while (lexer.Next(span)) ++count;
        benchmark::DoNotOptimize(count);
    }
    SetUnits(state, page.size());
}
BENCHMARK(BM_LexHtml)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_EncodePageText(benchmark::State& state) {
    const std::u16string& page = Page(static_cast<std::size_t>(state.range(0)));
    std::size_t out = 0;
    for (auto _ : state) {
        const std::u16string encoded = EncodePageText(page, std::make_shared<RandomSource>(1));
        out = encoded.size();
        benchmark::DoNotOptimize(encoded.data());
    }
    SetUnits(state, page.size());
    state.counters["growth"] = static_cast<double>(out) / static_cast<double>(page.size());
}
BENCHMARK(BM_EncodePageText)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

long PeakRssBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024L;
}

// The /FE path on a 10 MB UTF-8 file: read, encode streamed, write atomically.
// The file is written block by block so that making it doesn't raise the peak.
void BM_EncodeHTMLFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("page.htm"));
    const QString destination = dir.filePath(QStringLiteral("out.htm"));
    qint64 size = 0;
    {
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly)) state.SkipWithError("cannot write the page");
        const QByteArray block = QString::fromUtf16(kBlock).toUtf8();
        while (size < (10 << 20)) size += file.write(block);
    }
    const long before = PeakRssBytes();
    for (auto _ : state) {
        const BatchResult result = EncodeHTMLFile(source, destination);
        if (!result.ok) state.SkipWithError(result.error.toStdString().c_str());
    }
    const long peak = PeakRssBytes();
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["file_MB"] = static_cast<double>(size) / (1 << 20);
    state.counters["peak_rss_x_file"] = static_cast<double>(peak) / static_cast<double>(size);
    state.counters["peak_growth_x_file"] =
        static_cast<double>(peak - before) / static_cast<double>(size);
}
BENCHMARK(BM_EncodeHTMLFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace glyphveil

BENCHMARK_MAIN();
