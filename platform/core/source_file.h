// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <string>

namespace glyphveil {

// Reads a whole file into bytes with one pass over it, so that a pipe or
// /dev/stdin gives its text exactly once. "-" stands for standard input.
// Regular files, pipes, sockets and terminals are read; anything else (a
// device such as /dev/zero that never ends, a folder) is refused before a
// byte is read. On failure returns false with the system's reason in
// *reason ("No such file or directory", "not enough memory to hold the file").
bool ReadWholeSource(const QString& path, std::string& bytes, QString* reason);

}  // namespace glyphveil
