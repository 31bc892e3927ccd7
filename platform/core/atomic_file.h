// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <functional>
#include <string_view>

namespace glyphveil {

// Writes a whole file so that readers see either the old or the new content,
// never a part: the bytes go to a temporary file in the destination's folder,
// which is flushed and renamed over the destination. An existing destination
// keeps its permission bits; a destination that is a symbolic link has its
// target replaced, the link itself stays; a read-only destination is not
// replaced. On failure the destination is untouched, the temporary file is
// removed, and *error gets "<path>: <reason>" with the system's reason.
//
// produce() is called with a sink that it may call repeatedly with chunks of
// bytes (so large outputs never need to exist twice in memory); it returns
// false (after setting *error) to abandon the write.
using ByteSink = std::function<bool(std::string_view chunk)>;
bool WriteFileAtomically(const QString& path,
                         const std::function<bool(const ByteSink& sink, QString* error)>& produce,
                         QString* error);
bool WriteFileAtomically(const QString& path, std::string_view bytes, QString* error);

// Copies a file byte for byte onto destination atomically, same guarantees.
// A copy onto the file itself (same file by its canonical path) does nothing.
bool CopyFileAtomically(const QString& source, const QString& destination, QString* error);

}  // namespace glyphveil
