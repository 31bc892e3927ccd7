// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace glyphveil {

// The one mail-address detector of the program: /E, the risk checker,
// --check, the tag wizard and the clipboard agent all ask it. An address is
// a run of A-Z a-z 0-9 . _ - before an at sign (without leading dots and
// hyphens) and a domain after it of dot-separated labels that ends in a
// top-level label of two or more letters; what follows the domain (a
// sentence's full stop, the dashes of a comment's end) is never taken in.
// "a@b", "user@localhost" and "price 5@3" are no addresses. A file name with
// the shape of one ("logo@2x.png", LooksLikeFileName) is no one's mailbox:
// only the risk checker lists it, unchecked.

// Appends each address found (file names left out), followed by CR LF, to
// ResultBuffer (in the order of their at signs, duplicates kept).
class cSearchMA {
public:
    void SearchMailAddress(std::u16string_view strText, std::u16string& ResultBuffer) const;
    void SearchMailAddress(const QString& strText, QString& ResultBuffer) const;
};

enum class FileNames { kLeftOut, kKept };

// The addresses SearchMailAddress lists, in the same order, as views into
// text (which must outlive them): a page's occurrences without a copy of
// each. kKept adds the file names in their places.
std::vector<std::u16string_view> FindMailAddresses(std::u16string_view text,
                                                   FileNames fileNames = FileNames::kLeftOut);

// Calls found(begin, end) for each address of text (file names left out).
void ForEachMailAddress(std::u16string_view text,
                        const std::function<void(std::size_t, std::size_t)>& found);

// True when what follows the at sign ends in the extension of an image,
// style sheet or script file: a retina image name such as "logo@2x.png" has
// the shape of an address but is no one's mailbox.
bool LooksLikeFileName(std::u16string_view address);

}  // namespace glyphveil
