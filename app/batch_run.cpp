// SPDX-License-Identifier: MIT
#include "app/batch_run.h"

#include <QtGlobal>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <optional>

#include <QFile>

#include "app/encode_command.h"
#include "app/folder_batch.h"
#include "frame/help_file.h"
#include "frame/paths.h"
#include "frame/setting_keys.h"
#include "pageencode/page_encoder.h"
#include "platform/core/native_name.h"
#include "riskcheck/fix/batch_fix.h"
#include "riskcheck/harvest/check_command.h"

namespace glyphveil {

namespace {

// File names in messages go out with the bytes they were given as.
void Print(std::FILE* stream, const QString& text) {
    std::fputs(NativeFileName(text).constData(), stream);
    std::fflush(stream);
}

// /E's output type and number form, read from the settings here so that the
// fix logic itself reads no settings.
BatchFixOptions BatchFixOptionsFromSettings() {
    BatchFixOptions options;
    options.useHexCode = ReadNumber(SettingKey::UseHexCode, SettingReader::BatchFix);
    options.encodeType = ReadNumber(SettingKey::EncodeType, SettingReader::BatchFix);
    options.scriptWholeLink = ReadFlag(SettingKey::ScriptWholeLink, SettingReader::BatchFix);
    return options;
}

// GLYPHVEIL_RANDOM_SEED fixes the random choices of /FE, /E and --encode, so
// that a test can compare their output with the page-encoding window's, or a
// folder run's page with a single-page run's, byte for byte, and a site
// builder gets the same page from the same text. Unset in
// normal use: then every run draws afresh from the clock.
std::optional<std::uint64_t> SeedFromEnvironment() {
    bool ok = false;
    const qulonglong seed = qEnvironmentVariable("GLYPHVEIL_RANDOM_SEED").toULongLong(&ok);
    return ok ? std::optional<std::uint64_t>(seed) : std::nullopt;
}

std::shared_ptr<RandomSource> RandomFromEnvironment() {
    const std::optional<std::uint64_t> seed = SeedFromEnvironment();
    return seed ? std::make_shared<RandomSource>(*seed) : nullptr;
}

// Where the help menu finds the user's guide, so that an installation can be
// checked from a terminal.
QString UserGuideLine() {
    const QString guide = HelpFilePath(AppFolder());
    return QStringLiteral("\nUser's guide: ") +
           (FindFile(guide) ? guide : QStringLiteral("not found (looked for %1)").arg(guide)) +
           QLatin1Char('\n');
}

// A script reading our stderr relies on exactly one line per failure or notice.
void PrintLine(const QString& programName, QString message) {
    message.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    Print(stderr, programName + QStringLiteral(": ") + message + QLatin1Char('\n'));
}

int RunBatch(const RunRequest& request, const QString& programName) {
    const bool pageEncode = request.kind == RunKind::PageEncode;
    const QString switchName = pageEncode ? QStringLiteral("/FE") : QStringLiteral("/E");
    // A file size limit or a reader that went away must come back as an
    // error of the write that met it ("File too large", "Broken pipe"), not
    // end the process by a signal halfway through a destination.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    // Settings are read here, before a folder run starts its threads.
    const std::optional<int> folderExit =
        RunFolderBatch(request, {BatchFixOptionsFromSettings(), SeedFromEnvironment()},
                       [&programName](const QString& message) { PrintLine(programName, message); });
    if (folderExit) return *folderExit;
    // Without both names the routines would do nothing (or write into a
    // folder) and a script would take the silence for success.
    if (request.source.isEmpty() || request.destination.isEmpty()) {
        PrintLine(programName,
                  QStringLiteral("%1 needs a source file and a destination file (see --help)")
                      .arg(switchName));
        return 2;
    }
    BatchResult result;
    try {
        result = pageEncode
                     ? EncodeHTMLFile(request.source, request.destination, RandomFromEnvironment())
                     : FixHTMLFile(request.source, request.destination,
                                   BatchFixOptionsFromSettings(), RandomFromEnvironment());
    } catch (const std::bad_alloc&) {
        result = BatchResult::Failure(QStringLiteral("%1 failed: out of memory").arg(switchName));
    } catch (const std::exception& e) {
        // Writes are atomic, so the destination is still as it was.
        result = BatchResult::Failure(QStringLiteral("%1 failed: %2").arg(switchName, e.what()));
    }
    if (result.ok) {
        if (!result.notice.isEmpty()) PrintLine(programName, result.notice);
        return 0;
    }
    PrintLine(programName,
              result.error.isEmpty() ? QStringLiteral("%1 failed").arg(switchName) : result.error);
    return 1;
}

}  // namespace

int RunWithoutWindows(const RunRequest& request, const QString& programName) {
    switch (request.kind) {
        case RunKind::Help:
            Print(stdout, UsageText(programName) + UserGuideLine());
            return 0;
        case RunKind::Version:
            Print(stdout, VersionText(programName));
            return 0;
        case RunKind::BatchFix:
        case RunKind::PageEncode:
            return RunBatch(request, programName);
        case RunKind::Check: {
            // The findings are data for scripts: UTF-8 whatever the locale,
            // page by page as they are checked.
            const auto print = [](const QString& text) {
                std::fputs(text.toUtf8().constData(), stdout);
            };
            const CheckCommandResult result =
                RunCheckCommand(request.arguments, programName, print);
            print(result.out);
            std::fflush(stdout);
            Print(stderr, result.err);
            return result.exitCode;
        }
        case RunKind::Encode: {
            QFile in;
            const QByteArray input =
                in.open(stdin, QIODevice::ReadOnly) ? in.readAll() : QByteArray();
            const EncodeCommandResult result =
                RunEncodeCommand(request.arguments, input, RandomFromEnvironment(), programName);
            std::fwrite(result.out.constData(), 1, static_cast<std::size_t>(result.out.size()),
                        stdout);
            std::fflush(stdout);
            Print(stderr, result.err);
            return result.exitCode;
        }
        case RunKind::Agent:
        case RunKind::RiskChecker:
        case RunKind::MainWindow:
        case RunKind::Launcher:
            break;
    }
    return 2;
}

}  // namespace glyphveil
