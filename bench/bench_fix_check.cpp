// SPDX-License-Identifier: MIT
// The risk checker's work after a fix and around its list, at 10k, 100k and
// 500k distinct addresses:
//
//   BM_CompletionCheck     which fixed items each harvester still reads in the
//                          written page (hashed: grows with the items)
//   BM_CompletionPairwise  the same answer asked item by finding, as a
//                          reference for what the hashing saves (10k only:
//                          it grows with the square)
//   BM_ListItems           the scan's listing of a page with that many
//                          distinct addresses (one per line)
//   BM_FillItemModel       putting that many entries into the list's model
//   BM_ScanToCompletion    the risk checker's whole worker-side run on a 50 MB
//                          page with 539,000 distinct addresses (each in a mail
//                          link and its text): scan, list model, JavaScript fix,
//                          write, harvester check of the written file and the
//                          completion count
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <string>
#include <vector>

#include "frame/text_file.h"
#include "riskcheck/harvest/fix_check.h"
#include "riskcheck/fix/risk_fix.h"
#include "riskcheck/fix/risk_item_model.h"
#include "riskcheck/fix/risk_scan.h"

namespace {

using namespace glyphveil;

std::u16string Address(std::int64_t i) {
    std::u16string a = u"user";
    for (char c : std::to_string(i)) a += static_cast<char16_t>(c);
    a += u"@example";
    a += static_cast<char16_t>(u'a' + i % 26);
    a += u".jp";
    return a;
}

// n fixed items; the written page's findings: every tenth item still read
// by H2, every hundredth by H1, the rest by none (as after a script fix).
struct Work {
    std::vector<std::u16string> texts;
    std::vector<std::u16string_view> items;
    HarvestReport report;
};

Work MakeWork(std::int64_t n) {
    Work w;
    w.texts.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) w.texts.push_back(Address(i));
    for (const std::u16string& t : w.texts) w.items.push_back(t);
    for (std::int64_t i = 0; i < n; i += 10) {
        HarvestFinding f;
        f.address = w.texts[static_cast<std::size_t>(i)];
        f.weakest = i % 100 == 0 ? HarvesterClass::Plain : HarvesterClass::References;
        w.report.findings.push_back(std::move(f));
    }
    return w;
}

void BM_CompletionCheck(benchmark::State& state) {
    const Work w = MakeWork(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(CountReadableFixedItems(w.report, w.items));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CompletionCheck)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(500'000)
    ->Unit(benchmark::kMillisecond);

void BM_CompletionPairwise(benchmark::State& state) {
    const Work w = MakeWork(state.range(0));
    for (auto _ : state) {
        int readable = 0;
        for (std::u16string_view item : w.items)
            for (const HarvestFinding& f : w.report.findings)
                if (f.address.find(item) != std::u16string::npos) {
                    ++readable;
                    break;
                }
        benchmark::DoNotOptimize(readable);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CompletionPairwise)->Arg(10'000)->Unit(benchmark::kMillisecond);

std::u16string PageOf(std::int64_t n) {
    std::u16string page = u"<html><body>\n";
    for (std::int64_t i = 0; i < n; ++i) {
        page += u"<p>Write to <a href=\"mailto:";
        page += Address(i);
        page += u"\">";
        page += Address(i);
        page += u"</a> today.</p>\n";
    }
    return page + u"</body></html>\n";
}

void BM_ListItems(benchmark::State& state) {
    const std::u16string page = PageOf(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(ListUnsafeItems(page).size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListItems)->Arg(10'000)->Arg(100'000)->Arg(500'000)->Unit(benchmark::kMillisecond);

void BM_FillItemModel(benchmark::State& state) {
    std::vector<std::u16string> texts;
    for (std::int64_t i = 0; i < state.range(0); ++i) texts.push_back(Address(i));
    const QString reason = QStringLiteral(" - mail address written without encoding");
    for (auto _ : state) {
        std::vector<RiskItemModel::Entry> entries;
        entries.reserve(texts.size());
        for (const std::u16string& t : texts)
            entries.push_back({QString::fromStdU16String(t), reason, true});
        RiskItemModel model;
        model.SetEntries(std::move(entries));
        benchmark::DoNotOptimize(model.CheckedCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FillItemModel)->Arg(10'000)->Arg(100'000)->Arg(500'000)->Unit(benchmark::kMillisecond);

void BM_ScanToCompletion(benchmark::State& state) {
    const QString path = QDir::temp().filePath(QStringLiteral("glyphveil-bench-539k.htm"));
    const QString out = QDir::temp().filePath(QStringLiteral("glyphveil-bench-539k-out.htm"));
    {
        const std::u16string page = PageOf(state.range(0));
        const QByteArray utf8 = QString::fromStdU16String(page).toUtf8();
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) state.SkipWithError("cannot write the page");
        f.write(utf8);
        state.counters["page_MB"] = static_cast<double>(utf8.size()) / 1e6;
    }
    for (auto _ : state) {
        const ScanOutcome scanned = ScanPage(path);
        std::vector<RiskItemModel::Entry> entries;
        entries.reserve(scanned.items.size());
        const QString reason = QStringLiteral(" - mail address written without encoding");
        for (const ScanItem& item : scanned.items)
            entries.push_back({QString::fromStdU16String(item.text), reason, item.checked});
        RiskItemModel model;
        model.SetEntries(std::move(entries));
        const std::vector<FixItem> items = model.FixItems();
        FixOptions options;
        options.random = std::make_shared<RandomSource>(1);
        const std::u16string fixed = FixText(scanned.content.text, items, options);
        QString error;
        if (!WriteTextFile(out, fixed, scanned.content.encoding, &error))
            state.SkipWithError("write failed");
        const HarvestFileResult check = CheckHarvestersInFile(out);
        std::vector<std::u16string_view> views;
        for (const FixItem& item : items) views.push_back(item.text);
        const FixCheckCounts counts = CountReadableFixedItems(check.report, views);
        state.counters["items"] = static_cast<double>(items.size());
        state.counters["readable_H3"] = counts.readable[2];
    }
    QFile::remove(path);
    QFile::remove(out);
}
BENCHMARK(BM_ScanToCompletion)->Arg(539'000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
