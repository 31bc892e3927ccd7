// SPDX-License-Identifier: MIT
#include "platform/core/native_name.h"

#include <cstring>
#include <string>

#include "platform/core/text_codec.h"

namespace glyphveil {

QString FileNameFromNative(const QByteArray& bytes) {
    const std::u16string text = codec::DecodeUtf8(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // Every unit is kept: QString::fromUtf16 (and fromStdU16String, which
    // calls it) would take a leading U+FEFF for a byte-order mark and drop it,
    // and the name would lead to another file.
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

QByteArray NativeFileName(const QString& name) {
    std::u16string text(reinterpret_cast<const char16_t*>(name.utf16()),
                        static_cast<std::size_t>(name.size()));
    std::string bytes;
    if (!codec::EncodeUtf8(text, bytes)) {
        // A unit no byte stands for (an unpaired surrogate that isn't an
        // escape) can only come from a name typed as text; it goes out as the
        // replacement character, as Qt would write it.
        for (char16_t& unit : text)
            if (unit >= 0xD800 && unit <= 0xDFFF && !(unit >= 0xDC80 && unit <= 0xDCFF))
                unit = 0xFFFD;
        bytes.clear();
        codec::EncodeUtf8(text, bytes);
    }
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString SystemReason(int errorNumber) { return QString::fromLocal8Bit(std::strerror(errorNumber)); }

}  // namespace glyphveil
