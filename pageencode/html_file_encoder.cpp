// SPDX-License-Identifier: MIT
#include "frame/page_file_transform.h"
#include "html/charset_declaration.h"
#include "html/page_policy.h"
#include "pageencode/page_encoder.h"

namespace glyphveil {

BatchResult EncodeHTMLFile(const QString& source, const QString& destination,
                           std::shared_ptr<RandomSource> random, const PageTextLook& look,
                           const PageProgress& progress, PageSource kinds) {
    return TransformPageFile(
        source, destination,
        [&](std::u16string& page, std::u16string_view guessedCharset) -> PageRewrite {
            if (look) look(page);
            // Nothing to encode (no text, or line ends alone): the file goes
            // over as it is, and a file that is its own destination isn't touched.
            if (page.find_first_not_of(u"\r\n") == std::u16string::npos) return {};
            const bool xmlPage = IsXhtmlFileName(source.toStdU16String()) || IsXhtmlPage(page);
            // The coded page's bytes differ, so a charset the browser guessed
            // is declared (an XML page's charset is its declaration's).
            if (!xmlPage && !guessedCharset.empty()) DeclareCharset(page, guessedCharset);
            // Streamed, so the coded page (several times the source) is never held whole.
            return [&page, &random, xmlPage, &progress](const TextPieceSink& put) {
                return StreamPageText(page, put, random, xmlPage, progress);
            };
        },
        kinds);
}

}  // namespace glyphveil
