// SPDX-License-Identifier: MIT
// The lexer's spans cover any input exactly and in order; whole-page encoding
// never crashes and keeps the page's markup: the same tags, comments (but for
// coded '@'), scripts and styles, in the same order.
//
// Input: the first byte chooses how the rest becomes UTF-16 text: even, as
// UTF-8 (bytes that are no character kept as escapes, as the file reader
// does); odd, as raw little-endian units (reaching every unit, the engine's
// placeholder included). The seed corpus uses '0' and '1'.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "html/html_lexer.h"
#include "pageencode/page_encoder.h"
#include "platform/core/text_codec.h"

namespace {

using glyphveil::HtmlContext;
using glyphveil::HtmlSpan;

void Require(bool condition) {
    if (!condition) std::abort();
}

std::u16string ToText(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return {};
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((data[0] & 1) == 0) return glyphveil::codec::DecodeUtf8(bytes);
    std::u16string text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                        (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
    return text;
}

std::vector<HtmlSpan> CheckedSpans(std::u16string_view page) {
    std::vector<HtmlSpan> spans;
    glyphveil::HtmlLexer lexer(page);
    HtmlSpan span;
    std::size_t pos = 0;
    while (lexer.Next(span)) {
        Require(span.begin == pos && span.end > span.begin && span.end <= page.size());
        pos = span.end;
        spans.push_back(span);
    }
    Require(pos == page.size());
    return spans;
}

// The markup of a page: tags by kind only (their '@' and href values change),
// the others with their text ("&#64;" in a comment read as '@').
std::vector<std::u16string> Markup(std::u16string_view page, const std::vector<HtmlSpan>& spans) {
    std::vector<std::u16string> out;
    for (const HtmlSpan& span : spans) {
        std::u16string text(page.substr(span.begin, span.end - span.begin));
        switch (span.context) {
            case HtmlContext::Tag:
                out.push_back(u"<tag>");
                break;
            case HtmlContext::Comment:
                for (std::size_t at = text.find(u"&#64;"); at != std::u16string::npos;
                     at = text.find(u"&#64;", at + 1))
                    text.replace(at, 5, u"@");
                out.push_back(u"comment:" + text);
                break;
            case HtmlContext::Script:
            case HtmlContext::Style:
            case HtmlContext::RawText:
            case HtmlContext::PageCode:
            case HtmlContext::CData:
            case HtmlContext::Uncertain:
                out.push_back(u"raw:" + text);
                break;
            default:
                break;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string page = ToText(data, size);
    const std::vector<HtmlSpan> spans = CheckedSpans(page);
    if (!spans.empty()) {
        const HtmlSpan& middle = spans[spans.size() / 2];
        Require(glyphveil::ContextAt(spans, middle.begin) == middle.context);
        Require(glyphveil::ContextAt(spans, middle.end - 1) == middle.context);
    }

    const std::u16string encoded =
        glyphveil::EncodePageText(page, std::make_shared<glyphveil::RandomSource>(size));
    Require(Markup(encoded, CheckedSpans(encoded)) == Markup(page, spans));
    return 0;
}
