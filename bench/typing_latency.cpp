// SPDX-License-Identifier: MIT
// How the main window feels while someone types into it with real-time
// conversion on, measured from outside as a window manager sees it: after
// each keystroke the time until the window answers a _NET_WM_PING (which it
// can only do from its event loop, so every millisecond the window's thread
// is busy shows up), and once typing stops the time until the result box
// holds the complete result. Then the same pings while 10 MB texts are
// pasted, dropped and cleared. Runs on a real X server (scripts/bench.sh
// starts one with xvfb-run); prints a table and writes JSON with --out FILE.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "controls/text_box.h"
#include "engine/engine_options.h"
#include "frame/ini_control.h"
#include "mainwindow/frm_main.h"
#include "x11_prober.h"

namespace {

using namespace glyphveil;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Japanese prose with markup and an address, CR LF line ends; oneLine puts
// it all on one line, the worst case of a text box.
QString Source(qsizetype size, bool oneLine) {
    const QString line = QStringLiteral(
        "<p>お問い合わせは <a href=\"mailto:info@example.jp\">info@example.jp</a> まで。"
        "ｶﾀｶﾅ and ASCII text, 連絡先 03-1234-5678.</p>");
    const QString end = oneLine ? QStringLiteral(" ") : QStringLiteral("\r\n");
    QString text;
    text.reserve(size + line.size() + 2);
    while (text.size() < size) text += line + end;
    text.truncate(size);
    return text;
}

// The window's thread's processor time: unlike the wall clock it doesn't grow
// when other programs load the machine.
clockid_t windowThreadClock;

double WindowThreadCpuMs() {
    timespec t{};
    clock_gettime(windowThreadClock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Stats {
    double median = 0, p95 = 0, worst = 0;
};

Stats Summarise(std::vector<double> values) {
    Stats s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    s.median = values[values.size() / 2];
    s.p95 = values[std::min(values.size() - 1, values.size() * 95 / 100)];
    s.worst = values.back();
    return s;
}

// Runs the event loop until done() holds (checked every millisecond).
void RunUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done()) loop.quit();
    });
    poll.start(1);
    loop.exec();
}

struct TypingRun {
    QString what;
    Stats keys;
    Stats cpu;            // the window thread's processor time per key
    double complete = 0;  // ms from the last key until the result is complete
    bool correct = false;
};

// Types keys into the end of a source of the given size, one every
// intervalMs, pinging after each; then waits for the complete result.
TypingRun Type(FrmMain& window, const QString& what, const QString& source, int keys,
               int intervalMs) {
    auto* text1 = window.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    auto* text2 = window.findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
    // As the program puts a text in (Open, paste, drop), so that it is held
    // the way the box holds it.
    ReplaceBoxText(text1, source);
    text1->moveCursor(QTextCursor::End);
    text1->setFocus();
    RunUntil([&] { return window.IsResultCurrent(); });

    TypingRun run;
    run.what = what;
    std::vector<double> latencies;
    std::vector<double> cpu;
    std::atomic<bool> typed{false};
    std::chrono::steady_clock::time_point lastKey;
    const unsigned long id = window.winId();
    std::thread prober([&] {
        X11Prober probe(id);
        probe.Settle(Clock::now());
        for (int i = 0; i < keys; ++i) {
            const auto start = Clock::now();
            const double cpuBefore = WindowThreadCpuMs();
            probe.Key();
            latencies.push_back(Ms(probe.Settle(start)));
            cpu.push_back(WindowThreadCpuMs() - cpuBefore);
            lastKey = start;
            if (i + 1 < keys)
                std::this_thread::sleep_until(start + std::chrono::milliseconds(intervalMs));
        }
        typed = true;
    });
    Clock::time_point completeAt;
    RunUntil([&] {
        if (!typed || !window.IsResultCurrent()) return false;
        completeAt = Clock::now();
        return true;
    });
    prober.join();
    run.keys = Summarise(latencies);
    run.cpu = Summarise(cpu);
    run.complete = Ms(completeAt - lastKey);
    run.correct = BoxText(text1).size() == source.size() + keys && BoxText(text2).size() > 0;
    return run;
}

struct BlockRun {
    QString what;
    double worstGap = 0;  // the longest the window left a ping unanswered
    double medianGap = 0;
    double worstCpu = 0;  // the window thread's processor time within one ping
    double total = 0;     // until the window had the text and its result
};

// Pings the window without pause while act() runs on it, until the result
// is current again.
BlockRun Blocking(FrmMain& window, const QString& what, const std::function<void()>& act) {
    std::fprintf(stderr, "%s...\n", qPrintable(what));
    BlockRun run;
    run.what = what;
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    std::vector<double> gaps;
    std::vector<double> cpu;
    const unsigned long id = window.winId();
    std::thread prober([&] {
        X11Prober probe(id);
        while (!stop) {
            const auto start = Clock::now();
            const double cpuBefore = WindowThreadCpuMs();
            probe.Ping();
            gaps.push_back(Ms(Clock::now() - start));
            cpu.push_back(WindowThreadCpuMs() - cpuBefore);
        }
        finished = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto start = Clock::now();
    act();
    RunUntil([&] {
        return window.IsResultCurrent() &&
               !window.findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->isReadOnly();
    });
    run.total = Ms(Clock::now() - start);
    stop = true;
    // The last ping needs the event loop to be answered.
    RunUntil([&] { return finished.load(); });
    prober.join();
    run.worstGap = Summarise(gaps).worst;
    run.medianGap = Summarise(gaps).median;
    run.worstCpu = Summarise(cpu).worst;
    std::fprintf(stderr,
                 "  ping median %.1f ms, longest %.1f ms (window thread CPU %.1f ms), done after "
                 "%.1f ms\n",
                 run.medianGap, run.worstGap, run.worstCpu, run.total);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    pthread_getcpuclockid(pthread_self(), &windowThreadClock);
    QString out;
    int keys = 40;
    QString realTime = QStringLiteral("1");  // 0: what the source box alone costs
    QString only;  // one run by its name ("1 MB", "paste 10 MB", ...), for looking closer
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--out") == 0)
            out = QString::fromLocal8Bit(argv[++i]);
        else if (qstrcmp(argv[i], "--keys") == 0)
            keys = QByteArray(argv[++i]).toInt();
        else if (qstrcmp(argv[i], "--only") == 0)
            only = QString::fromLocal8Bit(argv[++i]);
        else if (qstrcmp(argv[i], "--real-time") == 0)
            realTime = QString::fromLocal8Bit(argv[++i]);
    }
    const auto wanted = [&](const QString& what) { return only.isEmpty() || what == only; };
    QTemporaryDir folder;
    Settings().INIFilename = folder.filePath(QStringLiteral("bench.ini"));
    Settings().WriteINI(setting::kMain, QStringLiteral("EncodeType"),
                        QString::number(kEncodeMixed));
    Settings().WriteINI(setting::kMain, QStringLiteral("RealTimeEncoding"), realTime);
    FrmMain window;
    window.show();
    window.activateWindow();
    RunUntil([&] { return window.isVisible(); });

    std::vector<TypingRun> typing;
    const struct {
        const char* what;
        qsizetype size;
        bool oneLine;
    } sizes[] = {{"10 KB", 10 * 1024, false},
                 {"100 KB", 100 * 1024, false},
                 {"1 MB", 1024 * 1024, false},
                 {"100 KB one line", 100 * 1024, true}};
    for (const auto& s : sizes) {
        if (!wanted(QString::fromLatin1(s.what))) continue;
        std::fprintf(stderr, "typing at %s...\n", s.what);
        typing.push_back(
            Type(window, QString::fromLatin1(s.what), Source(s.size, s.oneLine), keys, 80));
        const TypingRun& r = typing.back();
        std::fprintf(stderr,
                     "  median %.1f ms, p95 %.1f ms, worst %.1f ms, result after %.1f ms; "
                     "window thread CPU per key median %.1f ms, worst %.1f ms\n",
                     r.keys.median, r.keys.p95, r.keys.worst, r.complete, r.cpu.median,
                     r.cpu.worst);
    }

    const QString big = Source(10 * 1024 * 1024, false);
    const QString bigFile = folder.filePath(QStringLiteral("big.txt"));
    {
        QFile file(bigFile);
        file.open(QIODevice::WriteOnly);
        file.write(big.toUtf8());
    }
    std::vector<BlockRun> blocking;
    const auto block = [&](const QString& what, const std::function<void()>& act) {
        if (wanted(what)) blocking.push_back(Blocking(window, what, act));
    };
    // What the machine itself costs: pings to an idle window for a second.
    block(QStringLiteral("idle (baseline)"), [] {
        const auto until = Clock::now() + std::chrono::seconds(2);
        RunUntil([&] { return Clock::now() >= until; });
    });
    // Put on the clipboard beforehand: the copy is another program's work.
    QGuiApplication::clipboard()->setText(big);
    block(QStringLiteral("paste 10 MB"), [&] { window.PasteSourceText(); });
    block(QStringLiteral("clear 10 MB"), [&] { window.Clear(); });
    block(QStringLiteral("drop a 10 MB file"), [&] { window.OpenDroppedFiles({bigFile}); });
    block(QStringLiteral("convert 10 MB"), [&] { window.Convert(); });
    // A minified page: 10 MB on one line.
    if (wanted(QStringLiteral("paste 10 MB one line")))
        QGuiApplication::clipboard()->setText(Source(10 * 1024 * 1024, true));
    block(QStringLiteral("paste 10 MB one line"), [&] { window.PasteSourceText(); });

    QString json = QStringLiteral("{\n  \"typing\": [\n");
    std::printf("%-18s %9s %9s %9s %14s %10s %10s\n", "typing at", "median", "p95", "worst",
                "result after", "cpu/key", "cpu worst");
    for (size_t i = 0; i < typing.size(); ++i) {
        const TypingRun& r = typing[i];
        std::printf("%-18s %7.1fms %7.1fms %7.1fms %12.1fms %8.1fms %8.1fms%s\n",
                    qPrintable(r.what), r.keys.median, r.keys.p95, r.keys.worst, r.complete,
                    r.cpu.median, r.cpu.worst, r.correct ? "" : "  (keys lost)");
        json += QStringLiteral(
                    "    {\"text\": \"%1\", \"median_ms\": %2, \"p95_ms\": %3, "
                    "\"worst_ms\": %4, \"complete_ms\": %5, \"keys_arrived\": %6, "
                    "\"cpu_per_key_median_ms\": %8, \"cpu_per_key_worst_ms\": %9}%7\n")
                    .arg(r.what)
                    .arg(r.keys.median)
                    .arg(r.keys.p95)
                    .arg(r.keys.worst)
                    .arg(r.complete)
                    .arg(r.correct ? "true" : "false")
                    .arg(i + 1 < typing.size() ? "," : "")
                    .arg(r.cpu.median)
                    .arg(r.cpu.worst);
    }
    json += QStringLiteral("  ],\n  \"blocking\": [\n");
    std::printf("\n%-18s %12s %14s %12s %14s\n", "action", "ping median", "longest block",
                "its cpu", "done after");
    for (size_t i = 0; i < blocking.size(); ++i) {
        const BlockRun& r = blocking[i];
        std::printf("%-18s %10.1fms %12.1fms %10.1fms %12.1fms\n", qPrintable(r.what), r.medianGap,
                    r.worstGap, r.worstCpu, r.total);
        json += QStringLiteral(
                    "    {\"action\": \"%1\", \"ping_median_ms\": %2, "
                    "\"longest_block_ms\": %3, \"done_ms\": %4, "
                    "\"longest_block_cpu_ms\": %6}%5\n")
                    .arg(r.what)
                    .arg(r.medianGap)
                    .arg(r.worstGap)
                    .arg(r.total)
                    .arg(i + 1 < blocking.size() ? "," : "")
                    .arg(r.worstCpu);
    }
    json += QStringLiteral("  ]\n}\n");
    if (!out.isEmpty()) {
        QFile file(out);
        if (file.open(QIODevice::WriteOnly)) file.write(json.toUtf8());
    }
    return 0;
}
