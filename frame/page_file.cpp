// SPDX-License-Identifier: MIT
#include "frame/page_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <functional>

#include "html/charset_declaration.h"
#include "platform/core/atomic_file.h"
#include "platform/core/native_name.h"

namespace glyphveil {
namespace {

// Used only to compare a file's bytes now with the bytes ReadPage read; equal hashes count as
// unchanged content. std::hash values may differ between program runs, so only hashes made in the
// same process compare.
std::uint64_t HashOf(std::string_view bytes) { return std::hash<std::string_view>{}(bytes); }

// Sets *reason when it is given and returns false, so each failure path is one return statement.
bool Fail(QString* reason, const QString& text) {
    if (reason) *reason = text;
    return false;
}

// These encodings start with a byte-order mark, so their pages name their own encoding and
// ReadPage counts them as declared.
bool CarriesMark(TextEncoding encoding) {
    return encoding == TextEncoding::Utf8WithMark || encoding == TextEncoding::Utf16LE ||
           encoding == TextEncoding::Utf16BE;
}

}  // namespace

// Only encodings chosen by looking at the bytes need a declaration. UTF-16 and AsciiBytes pages
// give empty, as every declared page does.
std::u16string_view PageFile::GuessedCharset() const {
    if (charsetDeclared) return {};
    if (encoding == TextEncoding::Utf8) return u"utf-8";
    if (encoding == TextEncoding::Cp932) return u"shift_jis";
    return {};
}

std::u16string_view PageFile::LineEnd() const { return PageLineEnd(text); }

// Only the first line end counts. Examples: "a", CR LF, "b", LF gives CR LF; "a", CR, "b" gives a
// lone CR; "abc" gives CR LF.
std::u16string_view PageLineEnd(std::u16string_view text) {
    const std::size_t at = text.find_first_of(u"\r\n");
    if (at == std::u16string_view::npos) return u"\r\n";
    if (text[at] == u'\n') return u"\n";
    // A CR at the very end of the text, with nothing after it, counts as a lone CR.
    return at + 1 < text.size() && text[at + 1] == u'\n' ? std::u16string_view(u"\r\n")
                                                         : std::u16string_view(u"\r");
}

bool ReadPage(const QString& path, PageFile& page, QString* reason, PageSource source,
              std::string* keptBytes) {
    // page is reset first, so after a failure it holds no text from an earlier read.
    page = PageFile{};
    page.path = path;
    std::string bytes;
    const SourceKinds kinds = source == PageSource::RegularFilesOnly ? SourceKinds::RegularFilesOnly
                                                                     : SourceKinds::FilesAndStreams;
    // The identity recorded here is what PageUnchangedOnDisk later compares against.
    if (!ReadWholeSource(path, bytes, reason, &page.identity, kinds)) return false;
    TextFileContent content;
    if (!DecodePageBytes(bytes, content, reason)) return false;
    page.text = std::move(content.text);
    page.encoding = content.encoding;
    page.oddTrailingByte = content.oddTrailingByte;
    // The declaration is looked for in the raw bytes, the same way DecodePageBytes found it.
    page.charsetDeclared = CarriesMark(page.encoding) || !DeclaredCharset(bytes).empty();
    page.contentHash = HashOf(bytes);
    // Moved last, after every use of bytes above.
    if (keptBytes) *keptBytes = std::move(bytes);
    return true;
}

QString PageFileProblem(const QString& path) {
    if (path.isEmpty()) return QStringLiteral("no file name given");
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file passes. The system's own error text
    // becomes the reason.
    if (::stat(NativeFileName(path).constData(), &st) != 0) return SystemReason(errno);
    if (S_ISDIR(st.st_mode)) return SystemReason(EISDIR);
    if (!S_ISREG(st.st_mode)) return QStringLiteral("not a regular file");
    return {};
}

bool PageUnchangedOnDisk(const PageFile& page, QString* what) {
    // A stream can't be read a second time, so it always counts as unchanged.
    if (!page.identity.regularFile) return true;
    SourceIdentity now;
    QString reason;
    if (!IdentifySource(page.path, now, &reason))
        return Fail(what, QStringLiteral("it is gone (%1)").arg(reason));
    if (!now.regularFile) return Fail(what, QStringLiteral("it is no longer a regular file"));
    // The size is checked first because it is cheap; the whole file is read again only when the
    // sizes match.
    if (now.size != page.identity.size)
        return Fail(what, QStringLiteral("its size changed from %1 to %2 bytes")
                              .arg(page.identity.size)
                              .arg(now.size));
    // Same size: only the content tells (a touched file is still the same page,
    // an edit that kept the length is not).
    std::string bytes;
    if (!ReadWholeSource(page.path, bytes, &reason, nullptr, SourceKinds::RegularFilesOnly))
        return Fail(what, QStringLiteral("it can't be read again (%1)").arg(reason));
    if (HashOf(bytes) != page.contentHash) return Fail(what, QStringLiteral("its content changed"));
    return true;
}

// The false passed to StreamedTextBytes adds no closing line end.
bool WritePage(const QString& destination, const PageFile& page, const TextProducer& produce,
               QString* reason) {
    // The text holds the page's own line ends, the last one included or not,
    // so nothing is added after it.
    return WriteDestination(destination,
                            StreamedTextBytes(page.encoding, page.oddTrailingByte, false, produce),
                            reason);
}

bool WritePage(const QString& destination, const PageFile& page, std::u16string_view text,
               QString* reason) {
    // The lambda holds only the view, which is used up before WritePage returns, and hands the
    // whole text over as one piece.
    return WritePage(
        destination, page, [text](const TextPieceSink& put) { return put(text); }, reason);
}

}  // namespace glyphveil
