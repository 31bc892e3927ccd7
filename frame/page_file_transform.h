// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <functional>
#include <string>

#include "frame/batch_result.h"
#include "frame/page_file.h"
#include "frame/streamed_text_file.h"

namespace glyphveil {

// Thrown by a plan that can't rewrite the page as asked without breaking it
// (a script output type for a page read as XML): the transform fails with
// the message and leaves every file as it was.
struct PageRefused {
    QString message;
};

// The new text of a page, handed to put in consecutive pieces; returns false
// as soon as put does.
using PageRewrite = std::function<bool(const TextPieceSink& put)>;
// Looks at a page's text and says how it changes; an empty PageRewrite leaves
// the file as it is. The plan may edit the text before it makes the rewrite
// (the text then stays alive and unchanged until the rewrite has run).
// guessedCharset names the encoding the page is written in ("utf-8",
// "shift_jis") when neither a mark nor the page's own declaration names it
// (see PageFile::GuessedCharset), else it is empty.
using PagePlan =
    std::function<PageRewrite(std::u16string& text, std::u16string_view guessedCharset)>;

// The one way /FE and /E turn a page file into another, through the page
// reader and writer (page_file.h): source resolved
// against the current folder, destination against the source's folder ("-"
// is standard input or output). The source is read exactly once, decoded by
// its own declaration with its line ends as they stand; the rewrite is
// written in the source's encoding, every byte outside the changed parts as
// it was. A page left as it is is copied from the bytes read (nothing is
// written when the destination is the source file itself). Writing follows
// WriteDestination: regular files replaced atomically keeping owner, group,
// mode and attributes, hard-linked ones written in place after a backup,
// FIFOs and character devices written through, nothing else replaced. An
// empty name is a failure, never a silent success. A window passes
// RegularFilesOnly: a name typed there is never a FIFO to wait on.
BatchResult TransformPageFile(const QString& source, const QString& destination,
                              const PagePlan& plan, PageSource kinds = PageSource::FilesAndStreams);

}  // namespace glyphveil
