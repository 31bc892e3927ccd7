// SPDX-License-Identifier: MIT
#include "frame/paths.h"
#include "frame/streamed_text_file.h"
#include "frame/text_file.h"
#include "html/charset_declaration.h"
#include "pageencode/page_encoder.h"
#include "platform/core/atomic_file.h"

namespace glyphveil {

BatchResult EncodeHTMLFile(const QString& source, const QString& destination,
                           std::shared_ptr<RandomSource> random) {
    if (source.isEmpty() || destination.isEmpty()) return {};
    const QString sourcePath = ResolvePath(source, CurrentFolder());
    const QString destinationPath = ResolvePath(destination, FolderOf(sourcePath));

    TextFileContent content;
    QString error;  // "<path>: <reason>"
    if (!ReadTextFile(sourcePath, content, &error))
        return BatchResult::Failure(QStringLiteral("cannot read ") + error);

    if (content.text.empty()) {
        // Nothing to encode: the file goes over as it is (onto itself, nothing happens).
        if (CopyFileAtomically(sourcePath, destinationPath, &error)) return {};
        const bool readFailed = error.startsWith(sourcePath + QStringLiteral(": ")) &&
                                !error.startsWith(destinationPath + QStringLiteral(": "));
        return BatchResult::Failure((readFailed ? QStringLiteral("cannot read ")
                                                : QStringLiteral("cannot write ")) +
                                    error);
    }

    // Written in the source's own encoding, so the page's declared charset stays
    // true; streamed, so the coded page (several times the source) is never
    // held whole.
    // A page whose charset the browser had to guess gets it declared: its
    // bytes change, and so would the guess.
    if (content.encoding == TextEncoding::Utf8 || content.encoding == TextEncoding::Cp932)
        DeclareCharset(content.text, content.encoding == TextEncoding::Cp932 ? u"shift_jis" : u"utf-8");
    const std::u16string& page = content.text;
    const bool written = WriteStreamedTextFile(
        destinationPath, content.encoding, content.oddTrailingByte,
        [&](const TextPieceSink& put) { return StreamPageText(page, put, random); }, &error);
    if (!written) return BatchResult::Failure(QStringLiteral("cannot write ") + error);
    return {};
}

}  // namespace glyphveil
