// SPDX-License-Identifier: MIT
#include "frame/startup.h"

#include "frame/command_line_reference.h"
#include "frame/ini_control.h"
#include "frame/paths.h"
#include "frame/setting_keys.h"
#include "frame/string_split.h"

namespace glyphveil {

namespace {

// argv[i] without surrounding quotes, or "" past the end: a desktop entry or
// another program may hand on a name still wrapped in the quotes a Windows
// command line would carry.
QString FileArgument(const QStringList& args, qsizetype i) {
    return i < args.size() ? StripQuotes(args.at(i)) : QString();
}

}  // namespace

RunRequest DecideRun(const QStringList& args, const IntSettingReader& readSetting,
                     const FileFinder& findFile) {
    const QString first = args.isEmpty() ? QString() : args.first();
    if (first == QLatin1String("--help")) return {RunKind::Help};
    if (first == QLatin1String("--version")) return {RunKind::Version};
    if (first == QLatin1String("--check")) {
        RunRequest check(RunKind::Check);
        check.arguments = args.mid(1);
        return check;
    }
    if (first == QLatin1String("--encode")) {
        RunRequest encode(RunKind::Encode);
        encode.arguments = args.mid(1);
        return encode;
    }
    if (first == QLatin1String("/B")) return {RunKind::Agent};
    if (first == QLatin1String("/E") || first == QLatin1String("/FE")) {
        RunRequest batch(first == QLatin1String("/E") ? RunKind::BatchFix : RunKind::PageEncode,
                         FileArgument(args, 1), FileArgument(args, 2));
        // Every word, for the options of a run over a folder.
        batch.arguments = args.mid(1);
        return batch;
    }

    // Anything else, an unknown switch or "/b" included, may be a page to check.
    const QString path = StripQuotes(args.join(QLatin1Char(' ')));
    if (findFile(path)) return {RunKind::RiskChecker, {}, {}, path};
    // A name that leads nowhere (missing, a folder, longer than the finder
    // looks at) still goes to the risk checker, which says what is wrong with
    // it: opening the main window instead would hide the mistake.
    if (!path.isEmpty()) return {RunKind::RiskChecker, {}, {}, path};

    // Only a user who ticked the launcher's box skips it: a first start,
    // without a settings file, shows the launcher and its choice of tasks.
    if (readSetting(SectionOf(SettingKey::NoShowMenu), NameOf(SettingKey::NoShowMenu),
                    DefaultNumber(SettingKey::NoShowMenu, SettingReader::StartUp)) == 1)
        return {RunKind::MainWindow};
    return {RunKind::Launcher};
}

RunRequest DecideRun(const QStringList& args) {
    return DecideRun(
        args,
        [](const QString& section, const QString& entry, int defaultValue) {
            return Settings().ReadInt(section, entry, defaultValue);
        },
        [](const QString& name) { return FindFile(name); });
}

bool RunsWithoutWindows(RunKind kind) {
    switch (kind) {
        case RunKind::BatchFix:
        case RunKind::PageEncode:
        case RunKind::Help:
        case RunKind::Version:
        case RunKind::Check:
        case RunKind::Encode:
            return true;
        case RunKind::Agent:
        case RunKind::RiskChecker:
        case RunKind::MainWindow:
        case RunKind::Launcher:
            break;
    }
    return false;
}

QString UsageText(const QString& programName) {
    return QStringLiteral(
               "Usage: %1 [/FE SOURCE DEST | /E SOURCE DEST | /B [--quit] | FILE]\n"
               "       %1 /FE|/E [OPTIONS] SOURCE-FOLDER DEST-FOLDER\n"
               "       %1 --check [--fail-on plain|references|percent] [--json] [--recursive] "
               "FILE...\n"
               "       %1 --encode [--type N] [--hex N] [OPTION...] < TEXT > HTML\n"
               "Turns text, above all e-mail addresses, into HTML that browsers show\n"
               "unchanged but address harvesters can't read.\n"
               "\n")
               .arg(programName) +
           CommandLineFormsText() +
           QStringLiteral(
               "\n"
               "SOURCE is taken relative to the current folder, DEST relative to the\n"
               "folder of SOURCE; DEST may be SOURCE itself, and - stands for standard\n"
               "input or output. /FE and /E print nothing when they succeed; on failure\n"
               "they print one line on standard error, exit with a non-zero status and\n"
               "leave every existing file as it was.\n"
               "\n"
               "Settings: <program folder>/%1.ini when it exists, otherwise\n"
               "$XDG_CONFIG_HOME/glyphveil/%1.ini (default ~/.config/glyphveil/%1.ini).\n")
               .arg(programName);
}

QString VersionText(const QString& programName) {
    return QStringLiteral("%1 %2\n").arg(programName, QStringLiteral(GLYPHVEIL_VERSION));
}

}  // namespace glyphveil
