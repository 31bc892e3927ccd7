// SPDX-License-Identifier: MIT
// How a page's bytes become text for the routines that rewrite pages: the
// page's own declaration first, as a browser reads it, and nothing changed
// that the rewrite doesn't change.
#include <algorithm>

#include "frame/text_file.h"
#include "html/charset_declaration.h"
#include "platform/core/text_codec.h"

namespace glyphveil {
namespace {

bool StartsWith(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

bool OneOf(const std::string& name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool IsEscapedByte(char16_t unit) { return unit >= 0xDC80 && unit <= 0xDCFF; }

// Whether a decoded text is mostly what its decoder reads: at least two
// characters beyond ASCII for each unit that is foreign to it (bad). A low
// surrogate is no character of its own (a pair counts once, by its high half).
template <class Foreign>
bool MostlyDecoded(const std::u16string& decoded, Foreign foreign) {
    std::size_t good = 0, bad = 0;
    for (const char16_t unit : decoded) {
        if (unit < 0x80) continue;
        if (foreign(unit))
            ++bad;
        else if (unit < 0xDC00 || unit > 0xDFFF)
            ++good;
    }
    return bad == 0 || good >= 2 * bad;
}

// Mostly valid UTF-8: a page saved as UTF-8 that picked up a stray byte or
// two (a pasted Latin-1 sign) stays UTF-8, while a code page 932 page, whose
// byte pairs only now and then happen to form UTF-8 (a level-2 kanji before
// a kana), has many times more bytes that don't decode than characters that do.
bool MostlyUtf8(const std::u16string& decoded) { return MostlyDecoded(decoded, IsEscapedByte); }

// Mostly code page 932, by the same measure: a Shift_JIS page that picked
// up a stray byte stays Shift_JIS, while a Latin-1 page that names no
// charset has its accented letters read as bytes no code page 932 text holds
// (0xFD, or a letter pair in the user-defined area) about as often as kanji.
bool MostlyCp932(const std::u16string& decoded) {
    return MostlyDecoded(decoded, [](char16_t unit) {
        return IsEscapedByte(unit) || (unit >= 0xE000 && unit <= 0xF8FF);
    });
}

}  // namespace

bool DecodePageBytes(std::string_view bytes, TextFileContent& out, QString* reason) {
    out = TextFileContent{};
    out.closingLineEnd = false;
    const bool little = StartsWith(bytes, "\xFF\xFE");
    if (little || StartsWith(bytes, "\xFE\xFF")) {
        out.encoding = little ? TextEncoding::Utf16LE : TextEncoding::Utf16BE;
        DecodeUtf16(bytes, out);
        return true;
    }
    if (StartsWith(bytes, "\xEF\xBB\xBF")) {
        out.encoding = TextEncoding::Utf8WithMark;
        out.text = codec::DecodeUtf8(bytes.substr(3));
        return true;
    }
    const std::string declared = DeclaredCharset(bytes);
    if (OneOf(declared, {"shift_jis", "shift-jis", "sjis", "x-sjis", "ms_kanji", "csshiftjis",
                         "windows-31j", "ms932", "cp932", "x-ms-cp932"})) {
        out.encoding = TextEncoding::Cp932;
        out.text = codec::DecodeCp932(bytes);
        return true;
    }
    if (OneOf(declared, {"utf-7", "iso-2022-jp", "csiso2022jp", "iso-2022-kr", "iso-2022-cn",
                         "hz-gb-2312"})) {
        if (reason)
            *reason = QStringLiteral(
                          "the page is declared as %1, whose text can't be told from markup; "
                          "it was left as it is")
                          .arg(QString::fromStdString(declared));
        return false;
    }
    // A page declared as UTF-16 without a mark is read as UTF-8, as browsers do.
    const bool declaredUtf8 =
        OneOf(declared, {"utf-8", "utf8", "unicode-1-1-utf-8", "x-unicode20utf8", "utf-16",
                         "utf-16le", "utf-16be", "unicode"});
    if (!declared.empty() && !declaredUtf8) {
        out.encoding = TextEncoding::AsciiBytes;
        out.text = codec::DecodeAsciiBytes(bytes);
        return true;
    }
    std::u16string utf8 = codec::DecodeUtf8(bytes);
    if (declaredUtf8 || MostlyUtf8(utf8)) {
        out.encoding = TextEncoding::Utf8;
        out.text = std::move(utf8);
        return true;
    }
    utf8 = std::u16string();
    out.text = codec::DecodeCp932(bytes);
    // Bytes that are mostly no code page 932 either (a Latin-1 page that
    // names no charset): the browser guesses some other code page, which no
    // declaration of ours may overrule, so every byte beyond ASCII is kept
    // as it stands.
    if (!MostlyCp932(out.text)) {
        out.encoding = TextEncoding::AsciiBytes;
        out.text = codec::DecodeAsciiBytes(bytes);
        return true;
    }
    out.encoding = TextEncoding::Cp932;
    return true;
}

}  // namespace glyphveil
