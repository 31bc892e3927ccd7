// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <cstddef>
#include <optional>
#include <utility>

namespace glyphveil {

// Why a batch file routine failed: which file, whether reading or writing it,
// and the system's reason ("No space left on device"). A failure that is no
// file's (no name given, out of memory) has no path.
struct FileFailure {
    enum class Action { Read, Write, None };
    Action action = Action::None;
    QString path;
    QString reason;

    // One line: "cannot read <path>: <reason>", "cannot write ...", or the reason.
    QString Message() const;
};

// Outcome of a batch file routine (/E, /FE): ok, or what failed, with error
// holding its one readable line.
struct BatchResult {
    bool ok = true;
    QString error;
    std::optional<FileFailure> failure;
    // On success, what the user should still hear of (one line), or empty.
    QString notice;
    // The page's text was rewritten (false: copied or left as it was).
    bool changed = false;
    // Plainly written addresses the page held, and how many of them the
    // rewrite no longer leaves plain (a folder run reports both per page).
    std::size_t addressesFound = 0;
    std::size_t addressesHidden = 0;

    static BatchResult Failure(FileFailure why) {
        BatchResult result;
        result.ok = false;
        result.error = why.Message();
        result.failure = std::move(why);
        return result;
    }
    static BatchResult Failure(QString message) {
        return Failure(FileFailure{FileFailure::Action::None, QString(), std::move(message)});
    }
};

inline QString FileFailure::Message() const {
    switch (action) {
        case Action::Read:
            return QStringLiteral("cannot read ") + path + QStringLiteral(": ") + reason;
        case Action::Write:
            return QStringLiteral("cannot write ") + path + QStringLiteral(": ") + reason;
        case Action::None:
            break;
    }
    return reason;
}

}  // namespace glyphveil
