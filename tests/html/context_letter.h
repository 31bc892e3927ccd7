// SPDX-License-Identifier: MIT
#pragma once
#include "html/html_lexer.h"

namespace glyphveil::test {

// One letter per lexer context, so a page's spans read as "T[a ]G[<b>]" in
// tests and in the span dump the html5lib comparison reads.
inline char ContextLetter(HtmlContext context) {
    switch (context) {
        case HtmlContext::Text:
            return 'T';
        case HtmlContext::CharRef:
            return 'R';
        case HtmlContext::Tag:
            return 'G';
        case HtmlContext::Comment:
            return 'C';
        case HtmlContext::Script:
            return 'S';
        case HtmlContext::Style:
            return 'Y';
        case HtmlContext::RcData:
            return 'D';
        case HtmlContext::RawText:
            return 'X';
        case HtmlContext::PageCode:
            return 'P';
        case HtmlContext::ForeignText:
            return 'F';
        case HtmlContext::CData:
            return 'A';
        case HtmlContext::Uncertain:
            return 'U';
    }
    return '?';
}

}  // namespace glyphveil::test
