// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace glyphveil {

// What a page says about itself that decides which rewrites keep it the same
// page: facts of the whole page, read once before a rewrite.

// True when a <meta http-equiv="Content-Security-Policy"> of the page forbids
// inline scripts (its script-src-elem, else script-src, else default-src
// lacks 'unsafe-inline', or names a nonce or hash, which switches
// 'unsafe-inline' off): a script block written into such a page never runs.
bool ForbidsInlineScripts(std::u16string_view page);

// True for a page a browser reads as XML: an XML declaration at its start and
// the XHTML namespace in it. (A file named .xhtml or .xht is one too; the
// caller knows the name.)
bool IsXhtmlPage(std::u16string_view page);
bool IsXhtmlFileName(std::u16string_view fileName);

// True when a style element of the page selects elements by their href
// ("a[href=...]", "[href^=mailto]"): a link value written with percent codes
// would no longer match the selector, so such a page gets references only.
bool SelectsByHref(std::u16string_view page);

// The language the page's root element declares (its lang attribute, else
// xml:lang), as written, or empty when the page names none: what its readers
// read, whatever the language of whoever rewrites it.
std::u16string PageLanguage(std::u16string_view page);

// An attribute value (or a stretch of text) with its numeric character
// references and the named ones that can stand in a link's scheme or address
// (the legacy names, &colon; &commat; &period; &lowbar;) decoded; anything
// else as written. Enough to see what a link really points to.
std::u16string DecodeLinkReferences(std::u16string_view value);

// Elements whose contents no script runs in where they stand, so a script
// block there would show nothing: <template> contents are inert, and
// <noscript> contents are never shown where scripts run (nor do scripts run
// where they are shown). Fed every tag of a page in order.
class InertElements {
public:
    void Tag(std::u16string_view name, bool endTag);
    bool Inside() const { return templateDepth_ > 0 || noscript_; }

private:
    std::size_t templateDepth_ = 0;
    bool noscript_ = false;  // its contents are raw text: no nesting
};

}  // namespace glyphveil
