// SPDX-License-Identifier: MIT
#include "folderrun/folder_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "frame/localised_text.h"
#include "platform/core/atomic_file.h"
#include "platform/core/native_name.h"

namespace glyphveil {
namespace {

// Where a dry run writes: the whole rewrite is made (so the counts are the
// real ones) and thrown away.
const QString kNowhere = QStringLiteral("/dev/null");

bool IsPage(const WalkEntry& e) {
    return e.kind == WalkEntry::Kind::Page || e.kind == WalkEntry::Kind::PageLink;
}

// A file that is no page goes into the mirror byte for byte, in pieces, so a
// large file (a video beside the pages) never has to fit in memory.
BatchResult CopyUnchanged(const QString& source, const QString& destination) {
    const int fd = ::open(NativeFileName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return BatchResult::Failure(
            FileFailure{FileFailure::Action::Read, source, SystemReason(errno)});
    bool readFailed = false;
    QString reason;
    const bool written = WriteDestination(
        destination,
        [fd, &readFailed](const ByteSink& sink, QString* error) {
            std::vector<char> buffer(256 * 1024);
            for (;;) {
                const ssize_t got = ::read(fd, buffer.data(), buffer.size());
                if (got < 0 && errno == EINTR) continue;
                if (got < 0) {
                    readFailed = true;
                    if (error) *error = SystemReason(errno);
                    return false;
                }
                if (got == 0) return true;
                if (!sink(std::string_view(buffer.data(), static_cast<std::size_t>(got))))
                    return false;
            }
        },
        &reason);
    ::close(fd);
    if (written) return {};
    return BatchResult::Failure(readFailed
                                    ? FileFailure{FileFailure::Action::Read, source, reason}
                                    : FileFailure{FileFailure::Action::Write, destination, reason});
}

// A file new in a mirror takes its source's mode bits (a private page stays
// private); one there already keeps its own, as any rewrite keeps them.
class NewMirrorFile {
public:
    NewMirrorFile(const QString& source, const QString& destination)
        : destination_(NativeFileName(destination)) {
        struct stat st {};
        isNew_ = ::lstat(destination_.constData(), &st) != 0 && errno == ENOENT &&
                 ::stat(NativeFileName(source).constData(), &st) == 0;
        mode_ = st.st_mode & 07777;
    }
    void Written() const {
        if (isNew_) ::chmod(destination_.constData(), mode_);
    }

private:
    QByteArray destination_;
    bool isNew_ = false;
    mode_t mode_ = 0;
};

FolderItemOutcome Work(const WalkEntry& entry, const FolderRunPlan& plan, const PageJob& job) {
    FolderItemOutcome outcome;
    outcome.entry = &entry;
    outcome.page = IsPage(entry);
    const QString source = plan.sourceRoot + u'/' + entry.relative;
    const QString destination = plan.destinationRoot + u'/' + entry.relative;
    switch (entry.kind) {
        case WalkEntry::Kind::Unusable:
        case WalkEntry::Kind::Unreadable:
            outcome.result =
                BatchResult::Failure(FileFailure{FileFailure::Action::Read, source, entry.reason});
            return outcome;
        case WalkEntry::Kind::Other:
            if (!plan.inPlace && !plan.dryRun) {
                const NewMirrorFile file(source, destination);
                outcome.result = CopyUnchanged(source, destination);
                if (outcome.result.ok) file.Written();
            }
            return outcome;
        case WalkEntry::Kind::PageLink:
            // In place the link's target would be rewritten: it may lie
            // outside the folder, or inside it and so be rewritten twice.
            // A mirror gets the rewritten page as a file of its own instead
            // of a link that could lead back to the unrewritten one.
            if (plan.inPlace) {
                outcome.result = BatchResult::Failure(
                    FileFailure{FileFailure::Action::Write, source, LoadText(853)});
                return outcome;
            }
            break;
        case WalkEntry::Kind::Page:
            // Another name of a file rewritten in place already: every name sees the new page.
            if (plan.inPlace && !entry.sameFileAs.isEmpty()) return outcome;
            break;
    }
    if (plan.dryRun) {
        outcome.result = job(source, kNowhere);
        return outcome;
    }
    const std::optional<NewMirrorFile> file =
        plan.inPlace ? std::nullopt
                     : std::optional<NewMirrorFile>(std::in_place, source, destination);
    outcome.result = job(source, destination);
    if (file && outcome.result.ok) file->Written();
    return outcome;
}

void Count(const FolderItemOutcome& outcome, FolderRunTotals& totals) {
    if (!outcome.page) {
        if (!outcome.result.ok) ++totals.failed;
        return;
    }
    ++totals.pagesDone;
    totals.bytesDone += outcome.entry->size;
    if (!outcome.result.ok)
        ++totals.failed;
    else if (outcome.result.changed)
        ++totals.changed;
    else
        ++totals.unchanged;
    totals.addressesFound += outcome.result.addressesFound;
    totals.addressesHidden += outcome.result.addressesHidden;
}

}  // namespace

FolderRunTotals RunFolder(const WalkResult& walk, const FolderRunPlan& plan, const PageJob& job,
                          const FolderRunHooks& hooks) {
    FolderRunTotals totals;
    for (const WalkEntry& e : walk.entries) {
        if (!IsPage(e)) continue;
        ++totals.pages;
        totals.bytes += e.size;
    }
    if (!plan.inPlace && !plan.dryRun) {
        // Folders first, so that no thread finds its file's folder missing;
        // one that can't be made shows as the failure of each file in it.
        QDir().mkpath(plan.destinationRoot);
        for (const QString& folder : walk.folders)
            QDir().mkpath(plan.destinationRoot + u'/' + folder);
    }

    const std::size_t count = walk.entries.size();
    // Finished outcomes wait here until every earlier one is reported; the
    // pages themselves are gone by then, so this holds only small records.
    std::vector<std::optional<FolderItemOutcome>> finished(count);
    std::mutex mutex;
    std::condition_variable ready;
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        for (;;) {
            const std::size_t i = next.fetch_add(1);
            if (i >= count) return;
            FolderItemOutcome outcome;
            try {
                outcome = Work(walk.entries[i], plan, job);
            } catch (const std::exception& e) {
                // Writes are atomic, so the file is still as it was.
                outcome.entry = &walk.entries[i];
                outcome.page = IsPage(walk.entries[i]);
                outcome.result = BatchResult::Failure(QString::fromLocal8Bit(e.what()));
            }
            const std::lock_guard<std::mutex> lock(mutex);
            finished[i] = std::move(outcome);
            ready.notify_one();
        }
    };
    const int threads = std::max(1, plan.jobs);
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t) pool.emplace_back(worker);

    std::size_t reported = 0;
    std::unique_lock<std::mutex> lock(mutex);
    while (reported < count) {
        ready.wait_for(lock, std::chrono::milliseconds(200),
                       [&] { return finished[reported].has_value(); });
        while (reported < count && finished[reported]) {
            FolderItemOutcome outcome = std::move(*finished[reported]);
            finished[reported].reset();
            ++reported;
            // The hooks print; the workers need not wait for that.
            lock.unlock();
            Count(outcome, totals);
            if (hooks.reported) hooks.reported(outcome, totals);
            lock.lock();
        }
        if (hooks.progress) {
            lock.unlock();
            hooks.progress(totals);
            lock.lock();
        }
    }
    lock.unlock();
    for (std::thread& t : pool) t.join();
    return totals;
}

}  // namespace glyphveil
