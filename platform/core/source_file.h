// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <cstdint>
#include <string>

namespace glyphveil {

// Which file a name led to and how it stood: enough to tell later whether
// somebody changed or replaced it. Standard input, pipes and terminals have
// no identity (regularFile false).
struct SourceIdentity {
    bool regularFile = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;  // last change of the content, in nanoseconds since the epoch
};

// Which kinds of file a reader takes. A window's reader takes regular files
// only: a FIFO would block it until some writer came, and a name typed in a
// file box is never meant as standard input.
enum class SourceKinds { FilesAndStreams, RegularFilesOnly };

// Reads a whole file into bytes with one pass over it, so that a pipe or
// /dev/stdin gives its text exactly once. "-" stands for standard input.
// Regular files, pipes, sockets and terminals are read; anything else (a
// device such as /dev/zero that never ends, a folder) is refused before a
// byte is read. On failure returns false with the system's reason in
// *reason ("No such file or directory", "not enough memory to hold the file").
// identity, when given, gets the facts of the file read. With
// RegularFilesOnly, "-", pipes, sockets and terminals are refused too, and a
// FIFO is refused without waiting for a writer.
bool ReadWholeSource(const QString& path, std::string& bytes, QString* reason,
                     SourceIdentity* identity = nullptr,
                     SourceKinds kinds = SourceKinds::FilesAndStreams);

// The identity of the file path names now (symbolic links followed); false
// with the system's reason when it can't be looked at (it was removed).
bool IdentifySource(const QString& path, SourceIdentity& identity, QString* reason);

}  // namespace glyphveil
