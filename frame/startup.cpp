// SPDX-License-Identifier: MIT
#include "frame/startup.h"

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

    // Without a settings file a plain start opens the main window.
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
               "Usage: %1 [/FE SOURCE DEST | /E SOURCE DEST | /B | FILE]\n"
               "       %1 --check [--fail-on plain|references|percent] [--json] [--recursive] FILE...\n"
               "Turns text, above all e-mail addresses, into HTML that browsers show\n"
               "unchanged but address harvesters can't read.\n"
               "\n"
               "  /FE SOURCE DEST  encode the whole visible text of the page SOURCE into DEST\n"
               "  /E SOURCE DEST   encode every plainly written mail address of SOURCE into DEST\n"
               "                   (output type and number form from the settings)\n"
               "  /FE|/E [OPTIONS] SOURCE-FOLDER DEST-FOLDER\n"
               "                   every .html, .htm, .xhtml, .shtml page below SOURCE-FOLDER,\n"
               "                   mirrored into DEST-FOLDER (other files copied unchanged) or\n"
               "                   rewritten in place when DEST-FOLDER is SOURCE-FOLDER:\n"
               "    --jobs N       pages worked on at once (default: the number of cores)\n"
               "    --hidden       also walk folders whose names start with a dot\n"
               "    --include GLOB, --exclude GLOB   choose the pages (repeatable)\n"
               "    --dry-run      list what would change, write nothing\n"
               "    --json         the per-page report as JSON on standard output\n"
               "                   Exit 0 all pages done, 1 some failed, 2 bad arguments\n"
               "  /B               start the clipboard agent in the notification area\n"
               "  /B --quit        end the running clipboard agent\n"
               "  FILE             open the risk checker on the page FILE\n"
               "  --check FILE...  report every address an address harvester could read in the\n"
               "                   pages: H1 reads the page as written, H2 decodes character\n"
               "                   references, H3 also percent codes; addresses only scripts\n"
               "                   write are listed as script only. Exit 0 when nothing is\n"
               "                   readable up to the --fail-on level (default plain), 1 when\n"
               "                   something is, 2 on an error. --json prints JSON; --recursive\n"
               "                   walks folders for *.htm and *.html. In CI:\n"
               "                   %1 --check --recursive --fail-on references public/\n"
               "  (nothing)        open the main window or the task launcher\n"
               "  --help           show this help and exit\n"
               "  --version        show the version and exit\n"
               "\n"
               "SOURCE is taken relative to the current folder, DEST relative to the\n"
               "folder of SOURCE; DEST may be SOURCE itself. /FE and /E print nothing\n"
               "when they succeed; on failure they print one line on standard error,\n"
               "exit with a non-zero status and leave every existing file as it was.\n"
               "\n"
               "Settings: <program folder>/%2.ini when it exists, otherwise\n"
               "$XDG_CONFIG_HOME/glyphveil/%2.ini (default ~/.config/glyphveil/%2.ini).\n")
        .arg(programName, programName);
}

QString VersionText(const QString& programName) {
    return QStringLiteral("%1 %2\n").arg(programName, QStringLiteral(GLYPHVEIL_VERSION));
}

}  // namespace glyphveil
