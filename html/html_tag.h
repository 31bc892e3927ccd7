// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <functional>
#include <string_view>

#include "engine/ascii.h"

namespace glyphveil {

// One attribute of a tag, as positions in the page.
struct HtmlAttribute {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    std::size_t nameBegin = 0;
    std::size_t nameEnd = 0;
    std::size_t equals = kNone;      // the '=' before the value, if any
    std::size_t valueBegin = kNone;  // inside the quotes for a quoted value
    std::size_t valueEnd = kNone;
    char16_t quote = 0;  // '"', '\'' or 0 (unquoted or no value)
};

struct HtmlTag {
    bool endTag = false;
    bool closed = false;       // ended by '>' (else it ran to the end of the page)
    bool selfClosing = false;  // ended by "/>" outside a value ("<a href=x/>" is not)
    std::size_t nameBegin = 0;
    std::size_t nameEnd = 0;
};

// Receives each attribute of a tag, in page order, as soon as it is read.
using HtmlAttributeVisitor = std::function<void(const HtmlAttribute&)>;

// Reads the start or end tag whose '<' stands at begin (followed by a letter,
// or by '/' and a letter) with the tokenizer rules browsers use: a quote opens
// a quoted value only right after '=', and '>' inside a quoted value does not
// end the tag. Returns one past the closing '>', or page.size() when the tag
// runs to the end. tag and visitor may be null. Attributes are handed out
// rather than gathered, so a tag of a million attributes costs no memory.
std::size_t ReadHtmlTag(std::u16string_view page, std::size_t begin, HtmlTag* tag,
                        const HtmlAttributeVisitor* visitor = nullptr);

// True for the units the tokenizer treats as space between attributes.
constexpr bool IsHtmlSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Compares a stretch of the page with a lower-case ASCII name, ignoring case.
bool EqualsIgnoringAsciiCase(std::u16string_view text, std::u16string_view lowerName);

}  // namespace glyphveil
