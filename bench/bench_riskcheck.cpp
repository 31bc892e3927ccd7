// SPDX-License-Identifier: MIT
// The risk checker on a 10 MB page that lists 5,000 distinct addresses, each
// several times (mail links, their link texts, form fields, running text),
// between ordinary English and Japanese text.
//
// Rates are page bytes per second of wall time, so that the detector and the
// grep process compare fairly.
//
//   BM_SearchMailAddress / BM_GrepSameFile   the detector against
//       LC_ALL=C grep -oE '[A-Za-z0-9._-]+@[A-Za-z0-9._-]+' on the same page
//       (UTF-8 file), both as page bytes (UTF-8 file size) per second
//   BM_ReplaceAllInOrder / BM_ReplaceSequentially   a handful of addresses
//       (three rules each) applied together and one pass per rule
//   BM_FixText                   the interactive fix of all 5,000 addresses
//   BM_FixTextInPieces           the batch fix's work: every occurrence listed,
//                                the result handed on in pieces
//   BM_FixHTMLFile / BM_EncodeHTMLFile   /E and /FE from file to file
//   BM_FixShape / BM_EncodeShape   the batch fix's work and the page
//       encoding's on 10 MB pages shaped to stress the fix: 5,000 distinct
//       addresses, one distinct address per line, "a@" repeated, one address
//       written 1 million times (the fix must stay within 3x the encoding)
//   BM_RiskCheckerScan / BM_RiskCheckerFix   the risk checker window's two
//       pieces of work (on its worker thread): reading and listing the page;
//       fixing every listed address, writing the file and the harvester check
//       of the written file
//   BM_HarvestCheck              glyphveil --check of the page
//
//   bench_riskcheck --write-page=PATH   only writes the page (for timing whole
//                                        runs of the program with /E and /FE)
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "frame/ini_control.h"
#include "pageencode/page_encoder.h"
#include "riskcheck/fix/batch_fix.h"
#include "riskcheck/harvest/harvest_check.h"
#include "riskcheck/replace/multi_replace.h"
#include "riskcheck/fix/risk_fix.h"
#include "riskcheck/fix/risk_scan.h"
#include "riskcheck/detect/search_ma.h"

namespace {

using namespace glyphveil;

constexpr std::size_t kPageBytes = 10 * 1024 * 1024;
constexpr int kDistinctAddresses = 5000;

std::u16string Address(int i) {
    static const char16_t* kLocal[] = {u"info",         u"sales",     u"t.yamada",
                                       u"support-desk", u"webmaster", u"k_sato"};
    static const char16_t* kDomain[] = {u"example.co.jp", u"mail.example.com", u"example.ne.jp",
                                        u"host.example.org"};
    std::u16string a = kLocal[i % 6];
    for (char c : std::to_string(i)) a += static_cast<char16_t>(c);
    a += u'@';
    a += kDomain[(i / 6) % 4];
    return a;
}

struct Page {
    std::u16string text;
    std::string utf8;
    std::vector<std::u16string> addresses;  // distinct
};

const Page& TestPage() {
    static const Page page = [] {
        Page p;
        for (int i = 0; i < kDistinctAddresses; ++i) p.addresses.push_back(Address(i));
        const std::u16string filler =
            u"<p>Please send your questions to the office. \u554f\u3044\u5408\u308f\u305b\u306f"
            u"\u30e1\u30fc\u30eb\u3067\u3069\u3046\u305e\u3002 Thank you! &amp; 100% sure.</p>\r\n";
        std::size_t bytes = 0;
        for (int row = 0; bytes < kPageBytes; ++row) {
            const std::u16string& a =
                p.addresses[static_cast<std::size_t>(row) % kDistinctAddresses];
            std::u16string block = u"<tr><td>Member " + std::u16string(1, u'A' + row % 26) +
                                   u"</td><td><a href=\"mailto:" + a + u"\">" + a + u"</a></td>" +
                                   u"<td><input type=\"hidden\" value=\"" + a +
                                   u"\"></td></tr>\r\n" + filler;
            if (row % 3 == 0) block += u"<p>Write to " + a + u". We answer within a day.</p>\r\n";
            bytes += QString::fromStdU16String(block).toUtf8().size();
            p.text += block;
        }
        p.utf8 = QString::fromStdU16String(p.text).toUtf8().toStdString();
        return p;
    }();
    return page;
}

QString TempPath(const char* name) {
    return QDir::temp().filePath(QStringLiteral("glyphveil-bench-%1").arg(name));
}

QString BenchPageFile() {
    static const QString path = [] {
        const QString p = TempPath("page.htm");
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write(TestPage().utf8.data(), static_cast<qint64>(TestPage().utf8.size()));
        return p;
    }();
    return path;
}

void SetPageBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(TestPage().utf8.size()));
}

void BM_SearchMailAddress(benchmark::State& state) {
    const Page& page = TestPage();
    std::size_t found = 0;
    for (auto _ : state) {
        std::u16string list;
        cSearchMA().SearchMailAddress(page.text, list);
        found = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["list_units"] = static_cast<double>(found);
    SetPageBytes(state);
}
BENCHMARK(BM_SearchMailAddress)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_GrepSameFile(benchmark::State& state) {
    const std::string page = BenchPageFile().toStdString();
    const std::string out = TempPath("grep.out").toStdString();
    // Output to a file: GNU grep stops at the first match when it writes to /dev/null.
    const std::string command =
        "LC_ALL=C grep -oE '[A-Za-z0-9._-]+@[A-Za-z0-9._-]+' '" + page + "' > '" + out + "'";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int rc = std::system(command.c_str());
        const auto stop = std::chrono::steady_clock::now();
        if (rc != 0) state.SkipWithError("grep failed");
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
    std::remove(out.c_str());
    SetPageBytes(state);
}
BENCHMARK(BM_GrepSameFile)->UseManualTime()->Unit(benchmark::kMillisecond);

std::vector<ReplacementRule> RulesFor(std::size_t count) {
    std::vector<ReplacementRule> rules;
    for (std::size_t i = 0; i < count; ++i) {
        const std::u16string& a = TestPage().addresses[i];
        std::u16string coded;  // the address with its at sign as a reference
        for (char16_t c : a) coded += c == u'@' ? std::u16string(u"&#64;") : std::u16string(1, c);
        rules.push_back({u"href=\"mailto:" + a + u"\"", {u"href=\"" + coded + u"\""}});
        rules.push_back({u"=\"" + a + u"\"", {u"=\"" + coded + u"\""}});
        rules.push_back({a, {coded}});
    }
    return rules;
}

void BM_ReplaceAllInOrder(benchmark::State& state) {
    const auto rules = RulesFor(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ReplaceAllInOrder(TestPage().text, rules).size());
    SetPageBytes(state);
}
BENCHMARK(BM_ReplaceAllInOrder)
    ->UseRealTime()
    ->Arg(5)
    ->Arg(kDistinctAddresses)
    ->Unit(benchmark::kMillisecond);

void BM_ReplaceSequentially(benchmark::State& state) {
    const auto rules = RulesFor(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReplaceSequentially(TestPage().text, rules).size());
    SetPageBytes(state);
}
BENCHMARK(BM_ReplaceSequentially)->UseRealTime()->Arg(5)->Unit(benchmark::kMillisecond);

void BM_FixText(benchmark::State& state) {
    std::vector<FixItem> items;
    for (const auto& a : TestPage().addresses) items.push_back({a, true});
    FixOptions options;
    options.random = std::make_shared<RandomSource>(1);
    for (auto _ : state) benchmark::DoNotOptimize(FixText(TestPage().text, items, options).size());
    SetPageBytes(state);
}
BENCHMARK(BM_FixText)->UseRealTime()->Unit(benchmark::kMillisecond);

// The batch fix's own work: every occurrence listed (as views into the page),
// the result handed on in pieces (here only counted).
void BM_FixTextInPieces(benchmark::State& state) {
    const std::vector<std::u16string_view> items = FindMailAddresses(TestPage().text);
    FixOptions options;
    options.random = std::make_shared<RandomSource>(1);
    options.plainEncodeType = 2;
    std::size_t units = 0, pieces = 0;
    for (auto _ : state) {
        units = pieces = 0;
        FixTextInPieces(TestPage().text, items, options, [&](std::u16string_view piece) {
            units += piece.size();
            ++pieces;
            return true;
        });
    }
    state.counters["items"] = static_cast<double>(items.size());
    state.counters["pieces"] = static_cast<double>(pieces);
    state.counters["result_units"] = static_cast<double>(units);
    SetPageBytes(state);
}
BENCHMARK(BM_FixTextInPieces)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FixHTMLFile(benchmark::State& state) {
    Settings().INIFilename = TempPath("none.ini");  // defaults
    const QString out = TempPath("fixed.htm");
    for (auto _ : state)
        if (!FixHTMLFile(BenchPageFile(), out, BatchFixOptions{}).ok)
            state.SkipWithError("FixHTMLFile failed");
    QFile::remove(out);
    SetPageBytes(state);
}
BENCHMARK(BM_FixHTMLFile)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_EncodeHTMLFile(benchmark::State& state) {
    const QString out = TempPath("encoded.htm");
    for (auto _ : state)
        if (!EncodeHTMLFile(BenchPageFile(), out).ok) state.SkipWithError("EncodeHTMLFile failed");
    QFile::remove(out);
    SetPageBytes(state);
}
BENCHMARK(BM_EncodeHTMLFile)->UseRealTime()->Unit(benchmark::kMillisecond);

enum Shape { kDistinct5000, kOnePerLine, kAtRepeated, kOneAddressMillion };

const std::u16string& ShapePage(int shape) {
    static std::u16string pages[4];
    std::u16string& page = pages[shape];
    if (!page.empty()) return page;
    auto number = [](std::size_t i, int width) {
        std::u16string digits;
        for (char c : std::to_string(i)) digits += static_cast<char16_t>(c);
        return std::u16string(
                   static_cast<std::size_t>(std::max(0, width - static_cast<int>(digits.size()))),
                   u'0') +
               digits;
    };
    switch (shape) {
        case kDistinct5000:
            page = TestPage().text;
            break;
        case kOnePerLine:
            for (std::size_t i = 0; page.size() < kPageBytes; ++i)
                page += u"u" + number(i, 8) + u"@example.jp<br>\n";
            break;
        case kAtRepeated:
            for (std::size_t i = 0; i < kPageBytes / 2; ++i) page += u"a@";
            break;
        case kOneAddressMillion:
            for (int i = 0; i < 1000000; ++i) page += u"info@example.jp\n";
            break;
    }
    return page;
}

const char* ShapeName(int shape) {
    static const char* kNames[] = {"distinct-5000", "one-per-line", "at-repeated",
                                   "one-address-1m"};
    return kNames[shape];
}

void BM_FixShape(benchmark::State& state) {
    const std::u16string& page = ShapePage(static_cast<int>(state.range(0)));
    FixOptions options;
    options.random = std::make_shared<RandomSource>(1);
    options.plainEncodeType = 2;
    std::size_t items = 0;
    for (auto _ : state) {
        const std::vector<std::u16string_view> found = FindMailAddresses(page);
        items = found.size();
        FixTextInPieces(page, found, options, [](std::u16string_view piece) {
            benchmark::DoNotOptimize(piece.data());
            return true;
        });
    }
    state.SetLabel(ShapeName(static_cast<int>(state.range(0))));
    state.counters["items"] = static_cast<double>(items);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_FixShape)->DenseRange(0, 3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_EncodeShape(benchmark::State& state) {
    const std::u16string& page = ShapePage(static_cast<int>(state.range(0)));
    const auto random = std::make_shared<RandomSource>(1);
    for (auto _ : state)
        StreamPageText(
            page,
            [](std::u16string_view piece) {
                benchmark::DoNotOptimize(piece.data());
                return true;
            },
            random);
    state.SetLabel(ShapeName(static_cast<int>(state.range(0))));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_EncodeShape)->DenseRange(0, 3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_RiskCheckerScan(benchmark::State& state) {
    std::size_t items = 0;
    for (auto _ : state) {
        const ScanOutcome outcome = ScanPage(BenchPageFile());
        if (!outcome.ok) state.SkipWithError("ScanPage failed");
        items = outcome.items.size();
    }
    state.counters["items"] = static_cast<double>(items);
    SetPageBytes(state);
}
BENCHMARK(BM_RiskCheckerScan)->UseRealTime()->Unit(benchmark::kMillisecond);

// What the window does after the summary page, in the order it does it.
void BM_RiskCheckerFix(benchmark::State& state) {
    const ScanOutcome scanned = ScanPage(BenchPageFile());
    std::vector<FixItem> items;
    for (const ScanItem& item : scanned.items) items.push_back({item.text, item.checked});
    FixOptions options;
    options.random = std::make_shared<RandomSource>(1);
    options.lineEnd = scanned.content.LineEnd();
    const QString out = TempPath("checked.htm");
    int readable = 0;
    for (auto _ : state) {
        QString error;
        const std::u16string fixed = FixText(scanned.content.text, items, options);
        if (!WritePage(out, scanned.content, fixed, &error)) state.SkipWithError("write failed");
        const HarvestFileResult check = CheckHarvestersInFile(out);
        readable = check.report.ReadableUpTo(3);
    }
    QFile::remove(out);
    state.counters["items"] = static_cast<double>(items.size());
    state.counters["readable_after"] = static_cast<double>(readable);
    SetPageBytes(state);
}
BENCHMARK(BM_RiskCheckerFix)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_HarvestCheck(benchmark::State& state) {
    for (auto _ : state) {
        const HarvestFileResult check = CheckHarvestersInFile(BenchPageFile());
        benchmark::DoNotOptimize(check.report.findings.size());
    }
    SetPageBytes(state);
}
BENCHMARK(BM_HarvestCheck)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // --write-page=PATH writes the page and ends, for timing whole runs of
    // "glyphveil /E" against "glyphveil /FE" on it.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--write-page=", 0) != 0) continue;
        QFile f(QString::fromStdString(arg.substr(13)));
        const std::string& bytes = TestPage().utf8;
        const bool ok = f.open(QIODevice::WriteOnly) &&
                        f.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                            static_cast<qint64>(bytes.size());
        if (!ok) std::fprintf(stderr, "cannot write %s\n", arg.substr(13).c_str());
        return ok ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QFile::remove(BenchPageFile());
    return 0;
}
