// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

#include "frame/streamed_text_file.h"
#include "frame/text_file.h"
#include "platform/core/source_file.h"

namespace glyphveil {

// The one reader and writer of pages, for the batch switches, --check and
// every window. A page is read once, decoded as a browser decodes it (a
// byte-order mark; else its own <meta charset>, http-equiv or XML
// declaration; else UTF-8 when its bytes are mostly UTF-8; else code page
// 932), its line ends and any byte that isn't part of a character kept in
// the text as they stand, so writing the text back unchanged gives back the
// same bytes, and a rewrite changes no byte outside the parts it changes.

// A page as read, with what it takes to write it back exactly and to tell
// later whether the file was changed meanwhile.
struct PageFile {
    QString path;  // as given ("-": standard input)
    std::u16string text;
    TextEncoding encoding = TextEncoding::Utf8;
    int oddTrailingByte = -1;       // a UTF-16 page of odd length: its last byte
    bool charsetDeclared = false;   // a mark or a declaration names the encoding
    SourceIdentity identity;        // regularFile false for standard input and pipes
    std::uint64_t contentHash = 0;  // of the bytes read

    // The charset a rewrite should declare because a browser would otherwise
    // guess it from bytes the rewrite changes ("utf-8", "shift_jis"), or
    // empty when the page names its own.
    std::u16string_view GuessedCharset() const;
    std::u16string_view LineEnd() const;
};

// A page's own line end: its first one (CR LF, LF or a lone CR), or CR LF
// for a page of one line. Lines a rewrite inserts end with it, so the page
// keeps the one kind of line end it has.
std::u16string_view PageLineEnd(std::u16string_view text);

// Which files a reader takes: the batch switches read pipes and "-" too; a
// window reads regular files only (see SourceKinds).
enum class PageSource { FilesAndStreams, RegularFilesOnly };

// Reads and decodes a page; the name is used as it stands (not resolved).
// Devices (/dev/zero), folders and, with RegularFilesOnly, FIFOs are refused
// before a byte is read. On failure returns false with the reason alone
// ("No such file or directory", "not a regular file"). bytes, when given,
// keeps the bytes read (a page left unchanged is copied from them).
bool ReadPage(const QString& path, PageFile& page, QString* reason,
              PageSource source = PageSource::RegularFilesOnly, std::string* bytes = nullptr);

// Why path can't be read as a page, without reading it ("No such file or
// directory", "Is a directory", "not a regular file"); empty when it can.
QString PageFileProblem(const QString& path);

// Whether the file page was read from still holds the bytes read: false when
// it was removed, replaced or written to since (checked by size, then by the
// content's hash), with *what telling which. A page read from a stream never
// counts as changed.
bool PageUnchangedOnDisk(const PageFile& page, QString* what = nullptr);

// Writes a new text of page to destination in the page's own encoding (its
// mark, its odd trailing byte, nothing added at the end), atomically as
// WriteDestination does (owner, group, mode kept; never a half-written or
// truncated file on failure). produce hands the text in consecutive pieces.
// On failure returns false with the reason alone.
bool WritePage(const QString& destination, const PageFile& page, const TextProducer& produce,
               QString* reason);
bool WritePage(const QString& destination, const PageFile& page, std::u16string_view text,
               QString* reason);

}  // namespace glyphveil
