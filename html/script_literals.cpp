// SPDX-License-Identifier: MIT
#include "html/script_literals.h"

#include <array>

#include "engine/ascii.h"

namespace glyphveil {
namespace {

bool IsIdentifierUnit(char16_t c) {
    // Every unit from 0x80 up counts as part of a word, so non-ASCII identifiers stay whole.
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == u'_' || c == u'$' || c >= 0x80;
}

bool IsSpace(char16_t c) {
    // Besides the ASCII spaces, this takes the no-break space, the byte-order mark and the two
    // Unicode line terminators. Those two are also line ends below.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v' ||
           c == 0xA0 || c == 0xFEFF || c == 0x2028 || c == 0x2029;
}

bool IsLineEnd(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }

// After these words an expression starts: a '/' there opens a regular
// expression, and a backtick an untagged template.
bool IsExpressionKeyword(std::u16string_view word) {
    static constexpr std::array<std::u16string_view, 14> kWords = {
        u"return", u"typeof", u"instanceof", u"in", u"of",   u"new",   u"delete",
        u"void",   u"throw",  u"case",       u"do", u"else", u"yield", u"await"};
    for (std::u16string_view known : kWords)
        if (word == known) return true;
    return false;
}

// Finds, in script code, the raw text of tagged template literals, and of any template left
// unterminated, as [begin, end) offsets. Run starts one scan at the top level and returns what
// raw_ gathered, in the order the scan meets it.
class Scanner {
public:
    explicit Scanner(std::u16string_view code) : code_(code) {}

    std::vector<std::pair<std::size_t, std::size_t>> Run() {
        ScanCode(0, false);
        return raw_;
    }

private:
    // Scans code from i; inside a template substitution (nested) it returns
    // one past the '}' that ends it. Returns code_.size() at the end.
    std::size_t ScanCode(std::size_t i, bool nested) {
        // braces counts blocks and object literals opened inside a substitution, so in "`${ {a:1}
        // }`" only the second '}' ends it.
        int braces = 0;
        // What stands before: decides whether '/' opens a regular
        // expression and whether a backtick is tagged.
        char16_t previous = 0;
        // The last word read. It is looked at only when previous is that word's final unit.
        std::size_t wordBegin = 0, wordEnd = 0;
        const std::size_t n = code_.size();
        while (i < n) {
            const char16_t c = code_[i];
            if (IsSpace(c)) {
                ++i;
                continue;
            }
            // A quote is neither a word unit nor in the operator list, so in "'a' / 2" the '/' is
            // division.
            if (c == u'"' || c == u'\'') {
                i = SkipString(i);
                previous = c;
                continue;
            }
            if (c == u'/' && i + 1 < n && code_[i + 1] == u'/') {
                while (i < n && !IsLineEnd(code_[i])) ++i;
                continue;
            }
            if (c == u'/' && i + 1 < n && code_[i + 1] == u'*') {
                const std::size_t end = code_.find(u"*/", i + 2);
                i = end == std::u16string_view::npos ? n : end + 2;
                continue;
            }
            if (c == u'/') {
                // For "x = a / b" the word "a" isn't a keyword, so the '/' is division. "return
                // /x/" and "(/x/" open a regular expression, and after ')' or ']' it is division.
                // previous is 0 at the start of the code and at the start of each substitution.
                const bool afterWord = previous != 0 && IsIdentifierUnit(previous);
                const bool regex =
                    previous == 0 ||
                    (afterWord ? IsExpressionKeyword(code_.substr(wordBegin, wordEnd - wordBegin))
                               : std::u16string_view(u"(,=:[!&|?{};+-*%<>~^").find(previous) !=
                                     std::u16string_view::npos);
                i = regex ? SkipRegex(i) : i + 1;
                previous = regex ? u')' : u'/';  // a regular expression is a value
                continue;
            }
            if (c == u'`') {
                const bool afterWord = previous != 0 && IsIdentifierUnit(previous);
                // A template is tagged after a non-keyword word ("html`x`", "a.b`x`"), after ')'
                // or ']' ("f()`x`"), or after another template. After "return" or an operator it
                // is not tagged.
                const bool tagged =
                    afterWord ? !IsExpressionKeyword(code_.substr(wordBegin, wordEnd - wordBegin))
                              : previous == u')' || previous == u']' || previous == u'`';
                i = ScanTemplate(i + 1, tagged);
                previous = u'`';
                continue;
            }
            if (c == u'{') ++braces;
            if (c == u'}') {
                // In "`a${x}b`" the '}' after x is met with braces at 0, so the scan returns past
                // it to the template.
                if (nested && braces == 0) return i + 1;
                --braces;
            }
            if (IsIdentifierUnit(c)) {
                wordBegin = i;
                while (i < n && IsIdentifierUnit(code_[i])) ++i;
                wordEnd = i;
                // previous becomes the word's last unit, so IsIdentifierUnit(previous) tells the
                // '/' and backtick checks that a word came just before.
                previous = code_[i - 1];
                continue;
            }
            previous = c;
            ++i;
        }
        return n;
    }

    std::size_t SkipString(std::size_t i) {
        // A backslash skips the next unit, so an escaped quote or line end stays inside the
        // string. An unescaped line end ends the string and is consumed with it.
        const char16_t quote = code_[i++];
        while (i < code_.size() && code_[i] != quote && !IsLineEnd(code_[i]))
            i += code_[i] == u'\\' ? 2 : 1;
        return i < code_.size() ? i + 1 : code_.size();
    }

    std::size_t SkipRegex(std::size_t i) {
        // A '/' inside a class like "[/]" doesn't end the expression. A line end stops the scan
        // there, unconsumed. Flags after the closing '/' are then read as a word.
        bool inClass = false;
        for (++i; i < code_.size() && !IsLineEnd(code_[i]); ++i) {
            const char16_t c = code_[i];
            if (c == u'\\') {
                ++i;
            } else if (c == u'[') {
                inClass = true;
            } else if (c == u']') {
                inClass = false;
            } else if (c == u'/' && !inClass) {
                return i + 1;
            }
        }
        return i;
    }

    // From just past the opening backtick to one past the closing one.
    std::size_t ScanTemplate(std::size_t i, bool tagged) {
        // segment marks where the current stretch of raw text began: past the backtick, then past
        // each substitution's '}'. "tag`a${x}b`" records the offsets of "a" and of "b".
        std::size_t segment = i;
        const std::size_t n = code_.size();
        while (i < n) {
            const char16_t c = code_[i];
            if (c == u'\\') {
                // An escape skips two units, so "\`" and "\${" stay inside the text.
                i += 2;
                continue;
            }
            if (c == u'`') {
                if (tagged) raw_.emplace_back(segment, i);
                return i + 1;
            }
            if (c == u'$' && i + 1 < n && code_[i + 1] == u'{') {
                if (tagged) raw_.emplace_back(segment, i);
                // The substitution is scanned as code, so templates nested in it are found too.
                i = ScanCode(i + 2, true);
                segment = i;
                continue;
            }
            ++i;
        }
        // Unterminated: where the literal ends can't be told.
        raw_.emplace_back(segment, n);
        return n;
    }

    std::u16string_view code_;
    std::vector<std::pair<std::size_t, std::size_t>> raw_;
};

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> RawScriptText(std::u16string_view code) {
    return Scanner(code).Run();
}

}  // namespace glyphveil
