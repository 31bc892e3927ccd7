// SPDX-License-Identifier: MIT
#pragma once
#include <QByteArray>
#include <QString>

namespace glyphveil {

// File names are bytes to the system. They are turned into text as UTF-8
// with every byte that isn't part of a character kept as an escape (see
// text_codec.h), and back, so a name such as "out\xe9.html" from a Latin-1
// shell reaches the system byte for byte instead of as "out\xef\xbf\xbd.html".
QString FileNameFromNative(const QByteArray& bytes);
QByteArray NativeFileName(const QString& name);

// The system's text for an errno value ("No space left on device").
QString SystemReason(int errorNumber);

}  // namespace glyphveil
