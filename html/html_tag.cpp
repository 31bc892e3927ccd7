// SPDX-License-Identifier: MIT
#include "html/html_tag.h"

namespace glyphveil {

// Only text is lowered, so lowerName must already be lower-case ASCII. A lowerName with an
// upper-case letter never matches. Units are compared one by one after an early length check.
bool EqualsIgnoringAsciiCase(std::u16string_view text, std::u16string_view lowerName) {
    if (text.size() != lowerName.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (AsciiLower(text[i]) != lowerName[i]) return false;
    return true;
}

// Works in one forward pass. The name runs from past '<' (and '/') to the first space, '/' or '>'.
// A state machine then reads the attributes and hands each to visitor as soon as it is complete.
// The return value is where the caller's scan resumes.
std::size_t ReadHtmlTag(std::u16string_view page, std::size_t begin, HtmlTag* tag,
                        const HtmlAttributeVisitor* visitor) {
    enum class State {
        BeforeName,
        Name,
        AfterName,
        BeforeValue,
        Unquoted,
        AfterQuoted,
        SelfClosing,
    };

    const std::size_t size = page.size();
    std::size_t i = begin + 1;
    // For "</p>" at begin 0, the '/' at 1 sets endTag, and the name spans 2 to 3.
    const bool endTag = i < size && page[i] == u'/';
    if (endTag) ++i;
    const std::size_t nameBegin = i;
    while (i < size && !IsHtmlSpace(page[i]) && page[i] != u'/' && page[i] != u'>') ++i;
    if (tag) {
        tag->endTag = endTag;
        tag->closed = false;
        tag->selfClosing = false;
        tag->nameBegin = nameBegin;
        tag->nameEnd = i;
    }
    // current is reused for every attribute. open guards it so each attribute reaches the visitor
    // exactly once, even when finishTag follows a quoted value that was already reported.
    HtmlAttribute current;
    bool open = false;  // an attribute is being read
    auto startAttribute = [&](std::size_t at) {
        current = HtmlAttribute{};
        current.nameBegin = at;
        open = true;
    };
    auto finishAttribute = [&] {
        if (open && visitor) (*visitor)(current);
        open = false;
    };
    auto finishTag = [&](std::size_t end) {
        finishAttribute();
        if (tag) tag->closed = true;
        return end;
    };

    State state = State::BeforeName;
    // The tag name ends like an attribute name: at a space, '/' or '>'.
    if (i < size && page[i] == u'/') {
        // A '/' right after the name, as in "<br/>", goes straight to SelfClosing.
        state = State::SelfClosing;
        ++i;
    }
    // A state that doesn't advance i hands the same unit to the next state, which consumes it, so
    // the loop always moves forward.
    while (i < size) {
        const char16_t c = page[i];
        switch (state) {
            case State::BeforeName:
                if (IsHtmlSpace(c)) {
                    ++i;
                } else if (c == u'/') {
                    state = State::SelfClosing;
                    ++i;
                } else if (c == u'>') {
                    return finishTag(i + 1);
                } else {
                    // A leading '=' belongs to the name ("<a =x>").
                    startAttribute(i);
                    state = State::Name;
                    ++i;
                }
                break;
            case State::Name:
                if (IsHtmlSpace(c) || c == u'/' || c == u'>') {
                    current.nameEnd = i;
                    state = State::AfterName;
                } else if (c == u'=') {
                    // In "<a href=x>" the name spans 3 to 7 and equals is 7.
                    current.nameEnd = i;
                    current.equals = i;
                    state = State::BeforeValue;
                    ++i;
                } else {
                    ++i;
                }
                break;
            case State::AfterName:
                if (IsHtmlSpace(c)) {
                    ++i;
                } else if (c == u'/') {
                    // The attribute before this '/' had no '=', so it is reported with no value.
                    finishAttribute();
                    state = State::SelfClosing;
                    ++i;
                } else if (c == u'=') {
                    // Spaces may stand on either side of '=', so "<a href = x>" still gets the
                    // value x.
                    current.equals = i;
                    state = State::BeforeValue;
                    ++i;
                } else if (c == u'>') {
                    return finishTag(i + 1);
                } else {
                    // A second name after spaces, as in "<input disabled checked>", ends the first
                    // one as a valueless attribute.
                    finishAttribute();
                    startAttribute(i);
                    state = State::Name;
                    ++i;
                }
                break;
            case State::BeforeValue:
                if (IsHtmlSpace(c)) {
                    ++i;
                } else if (c == u'"' || c == u'\'') {
                    current.quote = c;
                    current.valueBegin = i + 1;
                    // The closing quote is found directly, so a '>' or spaces inside the value are
                    // passed over. With no closing quote the value runs to the end of the page,
                    // and the tag stays unclosed.
                    const std::size_t close = page.find(c, i + 1);
                    if (close == std::u16string_view::npos) {
                        current.valueEnd = size;
                        finishAttribute();
                        return size;
                    }
                    current.valueEnd = close;
                    finishAttribute();
                    state = State::AfterQuoted;
                    i = close + 1;
                } else if (c == u'>') {
                    // In "<a href=>" the attribute is reported with equals set but valueBegin
                    // still kNone.
                    return finishTag(i + 1);
                } else {
                    current.valueBegin = i;
                    state = State::Unquoted;
                    ++i;
                }
                break;
            case State::Unquoted:
                // '/' is not checked here, so "<a href=x/>" gives the value "x/" and no
                // self-closing tag. The ++i below also skips the space that ended the value.
                if (IsHtmlSpace(c) || c == u'>') {
                    current.valueEnd = i;
                    finishAttribute();
                    if (c == u'>') return finishTag(i + 1);
                    state = State::BeforeName;
                }
                ++i;
                break;
            case State::AfterQuoted:
                if (IsHtmlSpace(c)) {
                    state = State::BeforeName;
                    ++i;
                } else if (c == u'/') {
                    state = State::SelfClosing;
                    ++i;
                } else if (c == u'>') {
                    return finishTag(i + 1);
                } else {
                    state = State::BeforeName;  // a missing space: the next attribute starts here
                }
                break;
            case State::SelfClosing:
                if (c == u'>') {
                    if (tag) tag->selfClosing = true;
                    return finishTag(i + 1);
                }
                state = State::BeforeName;  // a stray '/' is read as space
                break;
        }
    }
    // The page ended inside the tag.
    if (open) {
        // Only the position the last state left unset is filled: a name cut off in Name, or an
        // unquoted value cut off in Unquoted. A value that never started keeps valueBegin at
        // kNone.
        if (state == State::Name) current.nameEnd = size;
        if (state == State::Unquoted) current.valueEnd = size;
        finishAttribute();
    }
    return size;
}

}  // namespace glyphveil
