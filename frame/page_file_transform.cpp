// SPDX-License-Identifier: MIT
#include "frame/page_file_transform.h"

#include <new>
#include <stdexcept>

#include "frame/page_file.h"
#include "frame/paths.h"
#include "platform/core/atomic_file.h"

namespace glyphveil {
namespace {

const QString kStandardStream = QStringLiteral("-");

FileFailure ReadFailure(const QString& path, const QString& reason) {
    return {FileFailure::Action::Read,
            path == kStandardStream ? QStringLiteral("standard input") : path, reason};
}

FileFailure WriteFailure(const QString& path, const QString& reason) {
    return {FileFailure::Action::Write,
            path == kStandardStream ? QStringLiteral("standard output") : path, reason};
}

QString WriteTarget(const QString& path) {
    return path == kStandardStream ? QStringLiteral("/dev/stdout") : path;
}

BatchResult Transform(const QString& source, const QString& destination, const PagePlan& plan,
                      PageSource kinds) {
    if (source.isEmpty()) return BatchResult::Failure(QStringLiteral("no source file given"));
    // Without a destination the resolved name would be the source's folder;
    // a user who forgot the second name expects to be told.
    if (destination.isEmpty())
        return BatchResult::Failure(QStringLiteral("no destination file given"));
    const bool sourceIsStream = source == kStandardStream;
    const QString sourcePath = sourceIsStream ? source : ResolvePath(source, CurrentFolder());
    const QString destinationPath =
        destination == kStandardStream
            ? destination
            : ResolvePath(destination, sourceIsStream ? CurrentFolder() : FolderOf(sourcePath));

    std::string bytes;
    QString reason;
    PageFile page;
    if (!ReadPage(sourcePath, page, &reason, kinds, &bytes))
        return BatchResult::Failure(ReadFailure(sourcePath, reason));

    const PageRewrite rewrite = plan(page.text, page.GuessedCharset());
    if (!rewrite) {
        // Nothing to change: a page is never rewritten without need, and a
        // copy goes over from the bytes already read (a pipe can't be read twice).
        if (!sourceIsStream && SameExistingFile(sourcePath, destinationPath)) return {};
        const std::string_view original(bytes);
        if (!WriteDestination(
                WriteTarget(destinationPath),
                [original](const ByteSink& sink, QString*) { return sink(original); }, &reason))
            return BatchResult::Failure(WriteFailure(destinationPath, reason));
        return {};
    }
    // The bytes are not needed any more: a large page is held once as text.
    bytes = std::string();
    if (!WritePage(WriteTarget(destinationPath), page, rewrite, &reason))
        return BatchResult::Failure(WriteFailure(destinationPath, reason));
    BatchResult result;
    result.changed = true;
    return result;
}

}  // namespace

BatchResult TransformPageFile(const QString& source, const QString& destination,
                              const PagePlan& plan, PageSource kinds) {
    try {
        return Transform(source, destination, plan, kinds);
    } catch (const std::bad_alloc&) {
        // Writes are atomic or backed up, so every file is still as it was.
        return BatchResult::Failure(
            QStringLiteral("out of memory: the page is too large for this machine"));
    } catch (const std::length_error&) {
        return BatchResult::Failure(
            QStringLiteral("out of memory: the page is too large for this machine"));
    } catch (const PageRefused& refused) {
        // Nothing has been written yet: the plan runs before any write.
        return BatchResult::Failure(refused.message);
    }
}

}  // namespace glyphveil
