// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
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

    static BatchResult Failure(FileFailure why) {
        QString message = why.Message();
        return {false, std::move(message), std::move(why), QString()};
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
