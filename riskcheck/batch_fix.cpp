// SPDX-License-Identifier: MIT
#include "riskcheck/batch_fix.h"

#include "frame/ini_control.h"
#include "frame/paths.h"
#include "frame/setting_keys.h"
#include "frame/streamed_text_file.h"
#include "frame/text_file.h"
#include "html/charset_declaration.h"
#include "platform/core/atomic_file.h"
#include "riskcheck/risk_fix.h"
#include "riskcheck/search_ma.h"

namespace glyphveil {

BatchResult FixHTMLFile(const QString& source, const QString& destination) {
    return FixHTMLFile(source, destination, nullptr);
}

BatchResult FixHTMLFile(const QString& source, const QString& destination, std::shared_ptr<RandomSource> random) {
    // Without a destination the resolved name would be the source's folder;
    // a user who forgot the second name expects to be told.
    if (destination.isEmpty()) return BatchResult::Failure(QStringLiteral("no destination file given"));
    const QString sourcePath = ResolvePath(source, CurrentFolder());
    const QString destinationPath = ResolvePath(destination, FolderOf(sourcePath));

    TextFileContent content;
    QString error;  // "<path>: <reason>"
    if (!ReadTextFile(sourcePath, content, &error)) return BatchResult::Failure(QStringLiteral("cannot read ") + error);

    // Views into the page: a page may hold a hundred thousand addresses.
    std::vector<std::u16string_view> addresses = FindMailAddresses(content.text);
    if (addresses.empty() || content.text.empty()) {
        // Nothing to fix: a page is never rewritten without need.
        if (destinationPath == sourcePath) return {};
        if (CopyFileAtomically(sourcePath, destinationPath, &error)) return {};
        const bool readFailed = error.startsWith(sourcePath + QStringLiteral(": "));
        return BatchResult::Failure((readFailed ? QStringLiteral("cannot read ") : QStringLiteral("cannot write ")) +
                                    error);
    }

    // The rewritten page's bytes differ, so a charset the browser guessed is declared.
    if (content.encoding == TextEncoding::Utf8 || content.encoding == TextEncoding::Cp932) {
        if (DeclareCharset(content.text, content.encoding == TextEncoding::Cp932 ? u"shift_jis" : u"utf-8"))
            addresses = FindMailAddresses(content.text);  // the views moved with the text
    }

    FixOptions options;
    options.method = FixMethod::JavaScript;
    options.useHexCode = ReadNumber(SettingKey::UseHexCode, SettingReader::BatchFix);
    options.plainEncodeType = ReadNumber(SettingKey::EncodeType, SettingReader::BatchFix);
    options.scriptWholeLink = ReadFlag(SettingKey::ScriptWholeLink, SettingReader::BatchFix);
    options.random = std::move(random);
    // Every address as often as it was found: the first of equal ones replaces
    // all their occurrences, the later ones find nothing left. The result goes
    // to the file as it is produced, so that a large page is never held a
    // second time, fixed, and a third time, encoded.
    const bool written = WriteStreamedTextFile(
        destinationPath, content.encoding, content.oddTrailingByte,
        [&](const TextPieceSink& put) { return FixTextInPieces(content.text, addresses, options, put); }, &error);
    if (!written) return BatchResult::Failure(QStringLiteral("cannot write ") + error);
    return {};
}

}  // namespace glyphveil
