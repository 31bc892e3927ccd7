// SPDX-License-Identifier: MIT
#include "riskcheck/fix/batch_fix.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "frame/page_file.h"
#include "frame/page_file_transform.h"
#include "engine/engine_options.h"
#include "html/charset_declaration.h"
#include "html/page_policy.h"
#include "riskcheck/detect/search_ma.h"
#include "riskcheck/fix/risk_fix.h"
#include "riskcheck/fix/reveal_text.h"
#include "riskcheck/replace/multi_replace.h"

namespace glyphveil {

BatchResult FixHTMLFile(const QString& source, const QString& destination,
                        const BatchFixOptions& batchOptions, std::shared_ptr<RandomSource> random) {
    FixOptions options;
    options.method = FixMethod::JavaScript;
    options.useHexCode = batchOptions.useHexCode;
    options.plainEncodeType = batchOptions.encodeType;
    options.scriptWholeLink = batchOptions.scriptWholeLink;
    options.revealTexts = DefaultRevealTexts();
    options.random = std::move(random);
    // Views into the page, one per occurrence (the fix keeps each distinct
    // address once): a page may hold a million addresses.
    std::vector<std::u16string_view> addresses;
    FixNotes notes;
    options.notes = &notes;
    std::size_t leftAlone = 0;
    BatchResult result = TransformPageFile(
        source, destination,
        [&](std::u16string& text, std::u16string_view guessedCharset) -> PageRewrite {
            addresses = FindMailAddresses(text);
            // Nothing to fix: a page is never rewritten without need. Reveal
            // links also take mail links coded already, which the scan does
            // not list: only the fix tells whether there are any.
            const bool reveals = EffectiveEncodeType(batchOptions.encodeType) == kEncodeReveal;
            if (text.empty() || (addresses.empty() && !reveals)) return {};
            // A page read as XML gets numeric references only; a script
            // block can't write into it at all (no document.write in XML).
            const bool xmlName = IsXhtmlFileName(source.toStdU16String());
            options.xmlPage = xmlName || IsXhtmlPage(text);
            options.xmlMarkupInHtmlFile = options.xmlPage && !xmlName;
            const bool revealsOnXml = reveals && options.xmlMarkupInHtmlFile;
            if (addresses.empty() && options.xmlPage && !revealsOnXml) return {};
            if (options.xmlPage && IsScriptEncodeType(batchOptions.encodeType) && !revealsOnXml)
                throw PageRefused{
                    QStringLiteral(
                        "%1: an XHTML page can't run the script output of EncodeType %2 "
                        "(a page read as XML has no document.write, and its reveal "
                        "links are not written for XML); use EncodeType 0, 1 or 2 for it")
                        .arg(source)
                        .arg(batchOptions.encodeType)};
            // The rewritten page's bytes differ, so a charset the browser
            // guessed is declared (an XML page's charset is its declaration's).
            if (!options.xmlPage && !guessedCharset.empty() && DeclareCharset(text, guessedCharset))
                addresses = FindMailAddresses(text);  // the views moved with the text
            options.lineEnd = PageLineEnd(text);
            if (addresses.empty()) {
                auto fixed = std::make_shared<std::u16string>();
                FixTextInPieces(text, addresses, options, [&](std::u16string_view piece) {
                    *fixed += piece;
                    return true;
                });
                if (*fixed == text) return {};
                return [fixed](const TextPieceSink& put) { return PutInPieces(*fixed, put); };
            }
            leftAlone = AddressesLeftAlone(text).size();
            return [&text, &addresses, &options](const TextPieceSink& put) {
                return FixTextInPieces(text, addresses, options, put);
            };
        });
    result.addressesFound = addresses.size();
    if (result.changed)
        result.addressesHidden = addresses.size() - std::min(leftAlone, addresses.size());
    if (result.ok && notes.inlineScriptsForbidden)
        result.notice =
            EffectiveEncodeType(batchOptions.encodeType) == kEncodeReveal
                ? QStringLiteral(
                      "%1: the page's Content-Security-Policy forbids inline scripts, so no "
                      "link revealed on a gesture can work there: its addresses were written "
                      "as character references instead")
                      .arg(source)
                : QStringLiteral(
                      "%1: the page's Content-Security-Policy forbids inline scripts, so its "
                      "addresses were written as character references, not script blocks")
                      .arg(source);
    if (result.ok && result.changed && notes.readableKept > 0) {
        // One line either way: a script reading the notices counts on it.
        const QString kept =
            QStringLiteral(
                "%1 address(es) stay readable where nothing may change without the page "
                "showing or sending something else (a form's value, a textarea, raw text, page "
                "data); glyphveil --check lists them")
                .arg(notes.readableKept);
        result.notice = result.notice.isEmpty() ? QStringLiteral("%1: %2").arg(source, kept)
                                                : result.notice + QStringLiteral("; ") + kept;
    }
    return result;
}

}  // namespace glyphveil
