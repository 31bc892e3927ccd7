// SPDX-License-Identifier: MIT
// Prints the lexer's spans of each page named on the command line (UTF-8
// files), one line per span: its context letter (for a character reference
// "R" and the letter of the text it stands in), a tab and its text as
// hexadecimal UTF-8, then a line "=" after each page. The differential test
// against an HTML5 parser reads this.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "html/html_lexer.h"
#include "platform/core/text_codec.h"
#include "tests/html/context_letter.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        const std::u16string page = glyphveil::codec::DecodeUtf8(bytes);
        glyphveil::HtmlLexer lexer(page);
        glyphveil::HtmlSpan span;
        while (lexer.Next(span)) {
            std::string text;
            glyphveil::codec::EncodeUtf8(
                std::u16string_view(page).substr(span.begin, span.end - span.begin), text);
            if (span.context == glyphveil::HtmlContext::CharRef)
                std::printf("R%c\t", glyphveil::test::ContextLetter(lexer.CharRefContext()));
            else
                std::printf("%c\t", glyphveil::test::ContextLetter(span.context));
            for (const unsigned char c : text) std::printf("%02x", c);
            std::printf("\n");
        }
        std::printf("=\n");
    }
    return 0;
}
