// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <functional>
#include <string_view>

namespace glyphveil {

// Receives consecutive chunks of a file's bytes; false stops the producer.
using ByteSink = std::function<bool(std::string_view chunk)>;
// Produces a file's bytes into sink; returns false (after setting *error) to
// abandon the write.
using ByteProducer = std::function<bool(const ByteSink& sink, QString* error)>;

// Writes a file so that nothing of the old content is lost on failure and the
// file stays the file its owner made it:
// - a regular file (or a new one) is replaced atomically: the bytes go to a
//   temporary file beside it, which takes the old file's owner, group, mode
//   and extended attributes, is synced and renamed over it; a symbolic link
//   has its target replaced, the link itself stays;
// - a regular file with several hard links, or one whose owner this process
//   can't give a new file, is written through in place so every name and the
//   owner stay, after a full backup copy beside it that puts the old bytes
//   back on failure and is removed on success;
// - a FIFO, a character device or a terminal is written through directly;
// - anything else (a folder, a socket, a block device) is refused, and a
//   read-only file is not replaced.
// produce() may call the sink repeatedly, so large outputs never need to
// exist twice in memory. On failure *reason gets the system's reason ("No
// space left on device") or produce's own error, and no temporary file is left.
bool WriteDestination(const QString& path, const ByteProducer& produce, QString* reason);

// The same with *error "<path>: <reason>" (produce's own error as it stands).
bool WriteFileAtomically(const QString& path, const ByteProducer& produce, QString* error);
bool WriteFileAtomically(const QString& path, std::string_view bytes, QString* error);

// Copies a file byte for byte onto destination, same guarantees. A copy onto
// the file itself (the same file, by whatever name) does nothing.
bool CopyFileAtomically(const QString& source, const QString& destination, QString* error);

// True when both names lead to one existing file (same device and inode).
bool SameExistingFile(const QString& a, const QString& b);

}  // namespace glyphveil
