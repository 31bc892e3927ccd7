// SPDX-License-Identifier: MIT
#include "app/folder_batch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <cstdio>

#include "folderrun/folder_options.h"
#include "folderrun/folder_report.h"
#include "folderrun/folder_run.h"
#include "folderrun/folder_walk.h"
#include "folderrun/page_jobs.h"
#include "frame/localised_text.h"
#include "frame/paths.h"
#include "platform/core/atomic_file.h"
#include "platform/core/native_name.h"

namespace glyphveil {
namespace {

// stat follows symbolic links, so a link to a folder counts as a folder; a missing or unreadable
// path is no folder. The native bytes let names that are not UTF-8 be found.
bool IsFolder(const QString& path) {
    struct stat st {};
    return ::stat(NativeFileName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The progress line lives on a terminal only: in a log or a pipe it would
// be a pile of carriage returns.
class ProgressLine {
public:
    explicit ProgressLine(bool shown) : shown_(shown) { clock_.start(); }

    // The first call after construction or Clear draws at once; after that, at most one draw per
    // 200 ms. Calls at 0, 150 and 210 ms draw at 0 and 210.
    void Update(const FolderRunTotals& totals) {
        if (!shown_ || (drawn_ && sinceDrawn_.isValid() && sinceDrawn_.elapsed() < 200)) return;
        sinceDrawn_.start();
        drawn_ = true;
        // "\r" goes back to the line's start and "\x1b[K" erases what is left, so a shorter line
        // leaves no tail of the last one.
        std::fputs(
            ("\r" + FolderProgressLine(totals, static_cast<double>(clock_.elapsed()) / 1000.0) +
             "\x1b[K")
                .toUtf8()
                .constData(),
            stderr);
        std::fflush(stderr);
    }
    // Before any other line goes to the terminal.
    void Clear() {
        // Nothing drawn means nothing to erase; with shown_ false this never writes.
        if (!drawn_) return;
        std::fputs("\r\x1b[K", stderr);
        std::fflush(stderr);
        drawn_ = false;
        // Invalidated so the next Update draws at once instead of waiting out the 200 ms.
        sinceDrawn_.invalidate();
    }

private:
    bool shown_;
    bool drawn_ = false;
    QElapsedTimer clock_;
    QElapsedTimer sinceDrawn_;
};

// Names listed for people and scripts keep the bytes they have on disk.
void Out(const QString& text) { std::fputs(NativeFileName(text).constData(), stdout); }
// JSON is UTF-8 whatever the names' bytes.
void OutJson(const QString& text) { std::fputs(text.toUtf8().constData(), stdout); }

}  // namespace

// Order: parse, decide folder or single page, check the destination, create it, walk the source
// once, run the page jobs with hooks, then print the summary.
std::optional<int> RunFolderBatch(const RunRequest& request, const FolderBatchSettings& settings,
                                  const std::function<void(const QString&)>& printFailure) {
    const bool pageEncode = request.kind == RunKind::PageEncode;
    const QString switchName = pageEncode ? QStringLiteral("/FE") : QStringLiteral("/E");
    const FolderOptionsParse parse = ParseFolderOptions(request.arguments);
    const FolderOptions& o = parse.options;
    // Parse errors come first, before it is known whether this is a folder run at all.
    if (!parse.error.isEmpty()) {
        printFailure(parse.error);
        return 2;
    }
    // "-" stands for standard input, so it is never a folder.
    const bool sourceIsFolder = !o.source.isEmpty() && o.source != QStringLiteral("-") &&
                                IsFolder(ResolvePath(o.source, CurrentFolder()));
    if (!sourceIsFolder) {
        // Without a folder option, a source that is not a folder goes back to the caller's
        // single-page run, unknown options and all.
        if (!o.folderOptionGiven) return std::nullopt;  // one page, as ever
        printFailure(LoadText(861).arg(o.source.isEmpty() ? switchName : o.source));
        return 2;
    }
    if (!parse.unknown.isEmpty()) {
        printFailure(LoadText(855).arg(parse.unknown.first()));
        return 2;
    }
    // A folder run must write files, so standard output cannot be its destination.
    if (o.destination.isEmpty() || o.destination == QStringLiteral("-")) {
        printFailure(LoadText(860).arg(switchName));
        return 2;
    }

    FolderRunPlan plan;
    plan.sourceRoot = QDir::cleanPath(ResolvePath(o.source, CurrentFolder()));
    // DEST is taken relative to SOURCE's folder, as for a single page.
    plan.destinationRoot = QDir::cleanPath(ResolvePath(o.destination, FolderOf(plan.sourceRoot)));
    const QByteArray destinationNative = NativeFileName(plan.destinationRoot);
    struct stat destination {};
    const bool destinationExists = ::stat(destinationNative.constData(), &destination) == 0;
    if (destinationExists && !S_ISDIR(destination.st_mode)) {
        printFailure(LoadText(862).arg(plan.destinationRoot));
        return 2;
    }
    // Only an existing destination can be the source itself.
    plan.inPlace = destinationExists && SameExistingFile(plan.sourceRoot, plan.destinationRoot);
    if (destinationExists && !plan.inPlace) {
        // A mirror over its own source's folder would write into the source.
        const QString sourceReal = QFileInfo(plan.sourceRoot).canonicalFilePath();
        const QString destinationReal = QFileInfo(plan.destinationRoot).canonicalFilePath();
        // Canonical paths resolve links. A source inside the destination, or a destination at the
        // root, is refused. A destination inside the source passes here; the walk skips it below.
        if (!destinationReal.isEmpty() && (sourceReal.startsWith(destinationReal + u'/') ||
                                           destinationReal == QStringLiteral("/"))) {
            printFailure(LoadText(863).arg(plan.destinationRoot, plan.sourceRoot));
            return 2;
        }
    }
    plan.dryRun = o.dryRun;
    // --jobs wins when positive; otherwise one job per ideal thread, and at least one.
    plan.jobs = o.jobs > 0 ? o.jobs : std::max(1, QThread::idealThreadCount());

    WalkRules rules;
    rules.hidden = o.hidden;
    rules.include = MakeGlobs(o.include);
    rules.exclude = MakeGlobs(o.exclude);
    // The destination is created only when it will be written, so a dry run leaves the disk as it
    // was.
    if (!plan.inPlace && !plan.dryRun && !QDir().mkpath(plan.destinationRoot)) {
        printFailure(LoadText(864).arg(plan.destinationRoot));
        return 1;
    }
    // A mirror inside its source is never walked into, or each run would copy it again.
    if (!plan.inPlace && ::stat(destinationNative.constData(), &destination) == 0) {
        rules.skipDevice = destination.st_dev;
        rules.skipInode = destination.st_ino;
    }
    const WalkResult walk = WalkFolder(plan.sourceRoot, rules);

    const PageJob job = pageEncode ? MakeEncodePageJob(settings.fixedSeed)
                                   : MakeFixPageJob(settings.fix, settings.fixedSeed);
    ProgressLine progress(::isatty(STDERR_FILENO) == 1);
    bool firstItem = true;
    // Each item is preceded by "\n" or ",\n", so the array never ends in a comma.
    if (o.json) OutJson(QStringLiteral("{\"pages\":["));
    FolderRunHooks hooks;
    hooks.progress = [&](const FolderRunTotals& totals) { progress.Update(totals); };
    hooks.reported = [&](const FolderItemOutcome& outcome, const FolderRunTotals&) {
        // Successful entries that are not pages stay out of the JSON.
        const bool listed = outcome.page || !outcome.result.ok;
        if (o.json && listed) {
            OutJson((firstItem ? QStringLiteral("\n") : QStringLiteral(",\n")) +
                    FolderJsonItem(outcome));
            firstItem = false;
        }
        // The progress line is erased first so the message starts on a clean line.
        if (!outcome.result.ok) {
            progress.Clear();
            printFailure(outcome.result.error);
        } else if (o.dryRun && !o.json && outcome.page && outcome.result.changed) {
            progress.Clear();
            Out(outcome.entry->relative + u'\n');
            std::fflush(stdout);
        }
    };
    const FolderRunTotals totals = RunFolder(walk, plan, job, hooks);
    progress.Clear();
    if (o.json)
        OutJson(QStringLiteral("\n],\"summary\":") + FolderJsonSummary(totals, plan.dryRun) +
                QStringLiteral("}\n"));
    // stdout is flushed before the summary goes to stderr, so a terminal shows them in order.
    std::fflush(stdout);
    std::fputs((FolderSummaryLine(totals, plan.dryRun) + u'\n').toUtf8().constData(), stderr);
    std::fflush(stderr);
    // One failed item makes the status 1, however many others succeeded.
    return totals.failed > 0 ? 1 : 0;
}

}  // namespace glyphveil
