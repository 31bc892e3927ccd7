// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <cstddef>
#include <string_view>

namespace glyphveil {

// The one crossing between Qt's strings and the engine's UTF-16 views. Both
// hold the same UTF-16 units, so nothing is converted: a view borrows the
// QString's buffer (valid while the string lives unchanged), a QString copies
// the units of a view.
inline std::u16string_view U16View(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// Every unit is kept; QString::fromUtf16 would drop a leading U+FEFF.
inline QString FromU16(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

}  // namespace glyphveil
