// SPDX-License-Identifier: MIT
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace glyphveil {

class RandomSource;

// What `glyphveil --encode` prints and how it ends.
struct EncodeCommandResult {
    int exitCode = 0;  // 0 done, 1 the input is no UTF-8 text, 2 a bad option
    QByteArray out;    // stdout: the converted text, UTF-8
    QString err;       // stderr: one line, or empty
};

// The main window's conversion on the command line: the arguments after
// --encode (see the command line reference), input the UTF-8 text read from standard
// input. Defaults are the main window's own (output type 2, decimal codes,
// two-byte characters converted); the user's settings are not read, so a
// script gets the same kind of output on every machine. random: null for a
// clock-seeded source.
EncodeCommandResult RunEncodeCommand(const QStringList& args, const QByteArray& input,
                                     std::shared_ptr<RandomSource> random,
                                     const QString& programName);

}  // namespace glyphveil
