// SPDX-License-Identifier: MIT
// Real-time conversion in the main window: one keystroke at the end of a
// 100 KB source (mixed code) through FrmMain's own handling, offscreen,
// repaint included: what the window's thread does for it (the conversion runs
// on the worker; slices of the result box's fill land between keystrokes).
// Budget: one frame, 16 ms. bench/typing_latency.cpp measures the same as a
// user feels it, on an X server.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <memory>

#include "engine/engine_options.h"
#include "frame/ini_control.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/main_conversion.h"

namespace {

using namespace glyphveil;

constexpr qsizetype kSourceChars = 100 * 1024;

// Japanese prose with markup and an address, CR LF line ends.
QString Source() {
    const QString line = QStringLiteral(
        "<p>お問い合わせは <a href=\"mailto:info@example.jp\">info@example.jp</a> まで。"
        "ｶﾀｶﾅ and ASCII text, 連絡先 03-1234-5678.</p>\r\n");
    QString text;
    text.reserve(kSourceChars + line.size());
    while (text.size() < kSourceChars) text += line;
    text.truncate(kSourceChars);
    return text;
}

// The application object lives in main(): a static one would be destroyed at
// exit after Qt's own static objects, which crashes the process at its end.
void App() { Q_ASSERT(QApplication::instance() != nullptr); }

// A main window in real-time mode with mixed code, its source filled.
struct RealTimeWindow {
    RealTimeWindow() {
        App();
        Settings().INIFilename = folder.filePath(QStringLiteral("bench.ini"));
        Settings().WriteINI(setting::kMain, QStringLiteral("EncodeType"),
                            QString::number(kEncodeMixed));
        Settings().WriteINI(setting::kMain, QStringLiteral("RealTimeEncoding"),
                            QStringLiteral("1"));
        window = std::make_unique<FrmMain>();
        window->show();
        text1 = window->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
        text2 = window->findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
        text1->setPlainText(Source());
        text1->moveCursor(QTextCursor::End);
        text1->setFocus();
        QCoreApplication::processEvents();
    }
    QTemporaryDir folder;
    std::unique_ptr<FrmMain> window;
    QPlainTextEdit* text1 = nullptr;
    QPlainTextEdit* text2 = nullptr;
};

void Keystroke(QWidget* box) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(box, &press);
    QCoreApplication::sendEvent(box, &release);
}

// The whole keystroke: key event, queued work, pending repaint.
void BM_RealTimeKeystroke100KB(benchmark::State& state) {
    RealTimeWindow w;
    const int before = w.text1->document()->characterCount();
    for (auto _ : state) {
        Keystroke(w.text1);
        QCoreApplication::processEvents();
    }
    // Every keystroke must have reached the source box (and so the conversion).
    if (w.text1->document()->characterCount() != before + static_cast<int>(state.iterations()))
        state.SkipWithError("keystrokes did not reach the source box");
    state.counters["result_chars"] = static_cast<double>(w.text2->document()->characterCount());
}
BENCHMARK(BM_RealTimeKeystroke100KB)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Its two main parts alone: the conversion, and filling the result box.
void BM_ConvertOnly100KB(benchmark::State& state) {
    App();
    const QString source = Source();
    MainConversionOptions mixed;
    mixed.encodeType = kEncodeMixed;
    for (auto _ : state) benchmark::DoNotOptimize(ConvertMainText(mixed, source, QString()));
}
BENCHMARK(BM_ConvertOnly100KB)->Unit(benchmark::kMillisecond);

void BM_FillResultBox100KB(benchmark::State& state) {
    RealTimeWindow w;
    MainConversionOptions mixed;
    mixed.encodeType = kEncodeMixed;
    const QString result = ConvertMainText(mixed, Source(), QString());
    for (auto _ : state) {
        w.text2->setPlainText(result);
        benchmark::DoNotOptimize(w.text2->document());
    }
}
BENCHMARK(BM_FillResultBox100KB)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt reads (and may remove) its own arguments first; the benchmark library
    // then takes the rest.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
