// SPDX-License-Identifier: MIT
#include "engine/code_forms.h"

#include <memory>

namespace glyphveil {
namespace {

// HTML 4 Latin-1 entity names for 160..255, in code order, eight a row.
// clang-format off
constexpr const char* kLatin1Names[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",  // 160
    "uml",    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",  // 168
    "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",  "para",   "middot",  // 176
    "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest",  // 184
    "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",  // 192
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",  // 200
    "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  // 208
    "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  // 216
    "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",  // 224
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",  // 232
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",  // 240
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",  // 248
};
// clang-format on

class FormBuilder {
public:
    // Empties the target form (length 0) before anything is appended, so each table entry is built
    // from scratch through the reference the builder keeps.
    explicit FormBuilder(CodeForm& form) : form_(form) { form_ = CodeForm{}; }
    // Each ASCII byte becomes one UTF-16 unit, up to the terminating NUL.
    FormBuilder& Text(const char* ascii) {
        while (*ascii) Unit(static_cast<char16_t>(*ascii++));
        return *this;
    }
    // Digits of value in the base, upper-case, padded with zeros to minDigits.
    FormBuilder& Digits(unsigned value, unsigned base, unsigned minDigits) {
        // Digits are collected lowest first, padded with zeros at the high end, then emitted in
        // reverse. Example: value 9, base 10, minDigits 2 gives buffer "9", then "90", written as
        // "09".
        char buffer[8];
        unsigned count = 0;
        do {
            // The do-while writes at least one digit, so value 0 yields "0", which padding turns
            // into "00".
            buffer[count++] = "0123456789ABCDEF"[value % base];
            value /= base;
        } while (value != 0);
        for (; count < minDigits; ++count) buffer[count] = '0';
        while (count > 0) Unit(static_cast<char16_t>(buffer[--count]));
        return *this;
    }

private:
    // Nothing here checks the length against the eight units of CodeForm. The longest form built
    // is "&#32767;" (code 0x7FFF), which is exactly 8 units; "&#x7FFF;" and "&Agrave;" are 8 as
    // well.
    void Unit(char16_t u) { form_.text[form_.length++] = u; }
    CodeForm& form_;
};

// make_unique value-initialises the tables, so every named entry that gets no name keeps length 0.
std::unique_ptr<CodeFormTables> BuildTables() {
    auto tables = std::make_unique<CodeFormTables>();
    for (unsigned code = 0; code < kCodedUnits; ++code) {
        // A single digit gets a leading zero in both numeric forms ("&#09;", "&#x0A;").
        FormBuilder(tables->decimal[code]).Text("&#").Digits(code, 10, 2).Text(";");
        FormBuilder(tables->hex[code]).Text("&#x").Digits(code, 16, 2).Text(";");
    }
    // Percent codes only for ASCII, always two hex digits: 64 gives "%40".
    for (unsigned code = 0; code < 128; ++code)
        FormBuilder(tables->percent[code]).Text("%").Digits(code, 16, 2);
    for (unsigned code = 0; code < 256; ++code) {
        // Only 34, 38, 60, 62 and 160..255 have names, so the other entries below 256 stay empty.
        if (const char* name = EntityName(static_cast<char16_t>(code)))
            FormBuilder(tables->named[code]).Text("&").Text(name).Text(";");
    }
    return tables;
}

}  // namespace

const char* EntityName(char16_t code) {
    switch (code) {
        case 34:
            return "quot";
        case 38:
            return "amp";
        case 60:
            return "lt";
        case 62:
            return "gt";
        default:
            // The table index is code minus 160: 169 gives kLatin1Names[9], "copy".
            return code >= 160 && code <= 255 ? kLatin1Names[code - 160] : nullptr;
    }
}

const CodeFormTables& CodeForms() {
    // A function-local static, so the tables are built on the first call only; the language makes
    // that first initialisation run once even if several threads call at the same time.
    static const std::unique_ptr<CodeFormTables> tables = BuildTables();
    return *tables;
}

}  // namespace glyphveil
