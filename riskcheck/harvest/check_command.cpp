// SPDX-License-Identifier: MIT
#include "riskcheck/harvest/check_command.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

#include "riskcheck/harvest/harvest_check.h"

namespace glyphveil {
namespace {

// Settings parsed from the arguments after --check; a non-empty error means a usage error, and the
// other fields then hold only what was read before it.
struct CheckOptions {
    int failOn = 1;  // the strongest harvester level that fails the check
    bool json = false;
    bool recursive = false;
    QStringList paths;
    QString error;  // a usage error
};

// Reads the arguments left to right. Anything not starting with "--" is a path, and after a bare
// "--" every argument is a path, even "--json". The first bad option returns at once, so later
// arguments are never looked at.
CheckOptions ParseOptions(const QStringList& args) {
    CheckOptions options;
    bool onlyPaths = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (onlyPaths || !arg.startsWith(QLatin1String("--"))) {
            options.paths.append(arg);
        } else if (arg == QLatin1String("--")) {
            onlyPaths = true;
        } else if (arg == QLatin1String("--json")) {
            options.json = true;
        } else if (arg == QLatin1String("--recursive")) {
            options.recursive = true;
        } else if (arg == QLatin1String("--fail-on") ||
                   arg.startsWith(QLatin1String("--fail-on="))) {
            QString level;
            if (arg == QLatin1String("--fail-on")) {
                // The spaced form takes the next argument as the level and skips it in the loop; a
                // trailing "--fail-on" with nothing after it is a usage error.
                if (++i >= args.size()) {
                    options.error =
                        QStringLiteral("--fail-on needs a level: plain, references or percent");
                    return options;
                }
                level = args.at(i);
            } else {
                // Ten is the length of "--fail-on=", so "--fail-on=percent" yields "percent";
                // "--fail-on=" alone yields an empty level, which the checks below reject as
                // unknown.
                level = arg.mid(10);
            }
            if (level == QLatin1String("plain"))
                options.failOn = 1;
            else if (level == QLatin1String("references"))
                options.failOn = 2;
            else if (level == QLatin1String("percent"))
                options.failOn = 3;
            else {
                options.error =
                    QStringLiteral("unknown --fail-on level \"%1\" (plain, references or percent)")
                        .arg(level);
                return options;
            }
        } else {
            options.error = QStringLiteral("unknown option %1 for --check (see --help)").arg(arg);
            return options;
        }
    }
    // Checked only after all arguments, so "--check --json" with no file is still an error.
    if (options.paths.isEmpty())
        options.error = QStringLiteral("--check needs at least one file (see --help)");
    return options;
}

// The pages to check, in the order given (a folder's pages sorted by path),
// or the reason a path can't be checked.
struct Target {
    QString path;
    QString error;
};

// Plain files pass through unchecked here; whether they can be read is found out later, when each
// is checked. A folder without --recursive becomes a target that carries its error, so it is
// reported in argument order and the other paths are still checked. A folder with no matching
// pages adds nothing.
std::vector<Target> Targets(const CheckOptions& options) {
    std::vector<Target> targets;
    for (const QString& path : options.paths) {
        const QFileInfo info(path);
        if (!info.isDir()) {
            targets.push_back({path, {}});
            continue;
        }
        if (!options.recursive) {
            targets.push_back({path, path + QStringLiteral(": is a folder (use --recursive)")});
            continue;
        }
        QStringList pages;
        QDirIterator it(path, {QStringLiteral("*.htm"), QStringLiteral("*.html")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) pages.append(it.next());
        // Sorting makes the page order follow the paths, whatever order the directory walk
        // returns.
        pages.sort();
        for (const QString& page : pages) targets.push_back({page, {}});
    }
    return targets;
}

// The label for each harvester class in the plain-text report; a value outside the five cases
// gives an empty string.
QString ReadableBy(HarvesterClass weakest) {
    switch (weakest) {
        case HarvesterClass::Plain:
            return QStringLiteral("readable by H1 (plain)");
        case HarvesterClass::References:
            return QStringLiteral("readable by H2 (decodes references)");
        case HarvesterClass::PercentCodes:
            return QStringLiteral("readable by H3 (decodes percent codes)");
        case HarvesterClass::ScriptOnly:
            return QStringLiteral("script only (H4: a browser that runs the page's scripts)");
        case HarvesterClass::GestureOnly:
            return QStringLiteral(
                "revealed only on a person's gesture (no harvester, not even H4, reads it)");
    }
    return {};
}

// Counts findings whose weakest class is exactly cls, unlike ReadableUpTo, which counts every
// class at or below a level.
int Count(const HarvestReport& report, HarvesterClass cls) {
    return static_cast<int>(
        std::count_if(report.findings.begin(), report.findings.end(),
                      [cls](const HarvestFinding& f) { return f.weakest == cls; }));
}

}  // namespace

// A usage error ends the run with exit code 2 before any file is read; all output then goes to
// err.
CheckCommandResult RunCheckCommand(const QStringList& args, const QString& programName,
                                   const std::function<void(const QString&)>& print) {
    CheckCommandResult result;
    const CheckOptions options = ParseOptions(args);
    if (!options.error.isEmpty()) {
        result.err = programName + QStringLiteral(": ") + options.error + QLatin1Char('\n');
        result.exitCode = 2;
        return result;
    }
    bool failed = false;
    bool error = false;
    QJsonArray files;
    // A target that cannot be checked sets exit code 2, but the loop goes on with the remaining
    // targets.
    for (const Target& target : Targets(options)) {
        HarvestFileResult checked;
        if (target.error.isEmpty())
            checked = CheckHarvestersInFile(target.path);
        else
            checked.error = target.error;
        if (!checked.ok) {
            error = true;
            result.err +=
                programName + QStringLiteral(": cannot check ") + checked.error + QLatin1Char('\n');
            files.append(QJsonObject{{QStringLiteral("file"), target.path},
                                     {QStringLiteral("error"), checked.error}});
            continue;
        }
        const HarvestReport& report = checked.report;
        // A page fails when a finding's class number is at or below failOn. For example, failOn 2
        // fails a page with a References finding but not one whose findings are all PercentCodes
        // or weaker.
        if (report.ReadableUpTo(options.failOn) > 0) failed = true;
        QJsonArray findings;
        QString text;
        // Indexed by class number minus one below, so Plain (1) maps to entry 0 and GestureOnly
        // (5) to entry 4.
        const QString classes[] = {
            ReadableBy(HarvesterClass::Plain), ReadableBy(HarvesterClass::References),
            ReadableBy(HarvesterClass::PercentCodes), ReadableBy(HarvesterClass::ScriptOnly),
            ReadableBy(HarvesterClass::GestureOnly)};
        for (const HarvestFinding& f : report.findings) {
            const QString address = QString::fromStdU16String(f.address);
            // In JSON mode each finding becomes an object and adds no text line, so text ends up
            // holding only the page summary.
            if (options.json) {
                findings.append(
                    QJsonObject{{QStringLiteral("line"), f.line},
                                {QStringLiteral("column"), f.column},
                                {QStringLiteral("address"), address},
                                {QStringLiteral("readableBy"), HarvesterClassKey(f.weakest)},
                                {QStringLiteral("inPageCode"), f.inPageCode}});
                continue;
            }
            text += target.path;
            text += u':';
            text += QString::number(f.line);
            text += u':';
            text += QString::number(f.column);
            text += QLatin1String(": ");
            text += address;
            text += QLatin1String(": ");
            text += classes[static_cast<int>(f.weakest) - 1];
            if (f.inPageCode) text += QLatin1String(" [in page code]");
            text += u'\n';
            // A page's report goes out in parts, never held whole.
            if (print && text.size() > 65536) {
                print(text);
                text.clear();
            }
        }
        // The readable total is these three exact-class counts summed; the script-only and gesture
        // counts come from the report's own counters.
        const int plain = Count(report, HarvesterClass::Plain);
        const int references = Count(report, HarvesterClass::References);
        const int percent = Count(report, HarvesterClass::PercentCodes);
        text += QStringLiteral(
                    "%1: %2 readable (H1 plain %3, H2 decodes references %4, H3 decodes percent "
                    "codes %5), "
                    "%6 script only")
                    .arg(target.path)
                    .arg(plain + references + percent)
                    .arg(plain)
                    .arg(references)
                    .arg(percent)
                    .arg(report.scriptOnly);
        // Only pages with reveal links name the fourth class, so that the
        // line of every other page reads as it always did.
        if (report.gestureOnly > 0)
            text +=
                QStringLiteral(", %1 revealed only on a person's gesture").arg(report.gestureOnly);
        text += u'\n';
        // In JSON mode the summary line goes to out, where the final JSON document later
        // overwrites it.
        if (print && !options.json)
            print(text);
        else
            result.out += text;
        // Said apart from the findings, so that scripts reading them are not misled.
        if (report.inlineScriptsForbidden)
            result.err +=
                programName + QStringLiteral(": ") + target.path +
                QStringLiteral(
                    ": the page's Content-Security-Policy forbids inline scripts, so the script "
                    "output types write character references here\n");
        // Plain-text mode is done with this page; only JSON mode adds a per-file object.
        if (!options.json) continue;
        files.append(QJsonObject{
            {QStringLiteral("file"), target.path},
            {QStringLiteral("findings"), findings},
            {QStringLiteral("inlineScriptsForbidden"), report.inlineScriptsForbidden},
            {QStringLiteral("summary"),
             QJsonObject{
                 {QStringLiteral("plain"), plain},
                 {QStringLiteral("references"), references},
                 {QStringLiteral("percent"), percent},
                 {QStringLiteral("script"), report.scriptOnly},
                 {QStringLiteral("gesture"), report.gestureOnly},
                 // What each harvester matches over the whole page.
                 {QStringLiteral("matches"),
                  QJsonArray{report.readable[0], report.readable[1], report.readable[2]}}}}});
    }
    // An unreadable target outranks a failing page: 2 wins over 1 whatever the findings.
    result.exitCode = error ? 2 : failed ? 1 : 0;
    if (options.json) {
        // Indexed by failOn, which ParseOptions only ever sets to 1, 2 or 3, so entry 0 is never
        // read.
        static constexpr const char* kLevels[] = {"", "plain", "references", "percent"};
        // The JSON document replaces all of out. Per-file errors appear in it under "error" and
        // are also written to err.
        result.out = QString::fromUtf8(
            QJsonDocument(QJsonObject{{QStringLiteral("failOn"),
                                       QString::fromLatin1(kLevels[options.failOn])},
                                      {QStringLiteral("files"), files},
                                      {QStringLiteral("exitCode"), result.exitCode}})
                .toJson(QJsonDocument::Indented));
    }
    return result;
}

}  // namespace glyphveil
