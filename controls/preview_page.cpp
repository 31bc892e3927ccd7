// SPDX-License-Identifier: MIT
#include "controls/preview_page.h"

#include <QFile>

#include "desktop/execute.h"
#include "frame/text_file.h"
#include "frame/u16_text.h"
#include "platform/gui/services.h"
#include "platform/gui/temp_files.h"

namespace glyphveil {

// The head and tail are built once, on the first call, and reused; the body goes between them with
// a blank line on each side and CR LF line ends throughout.
QString PreviewPageText(const QString& body) {
    static const QString head = QStringLiteral(
        "<html>\r\n<head>\r\n<title>Glyphveil Preview Page</title>\r\n</head>\r\n<body>\r\n\r\n");
    static const QString tail = QStringLiteral("\r\n\r\n</body>\r\n</html>");
    return head + body + tail;
}

bool ShowPreviewPage(const QString& code) {
    const QString tempFile = GetTempFile();
    // An empty name means no temporary file could be made, so there is nothing to name the page
    // after.
    if (tempFile.isEmpty()) return false;
    const QString pageFile = tempFile + QStringLiteral(".htm");
    TempFiles& tempFiles = *CurrentServices().tempFiles;

    // The page name is claimed exclusively too, so nothing planted at that
    // name beforehand (a link, say) is ever written through or removed.
    const bool pageCreated = tempFiles.CreateNew(pageFile) == TempFiles::CreateResult::Created;
    const QString page = PreviewPageText(code);
    // The steps short-circuit: nothing is written to a name that was not claimed, and nothing is
    // handed over if the write failed.
    const bool shown = pageCreated &&
                       WriteTextFile(pageFile, U16View(page), TextEncoding::Utf8, nullptr) &&
                       OpenDocumentAndWait(pageFile);
    if (!shown) {
        // The page is removed only when this call created it, so a file already at that name is
        // left alone.
        if (pageCreated) QFile::remove(pageFile);
        QFile::remove(tempFile);
        return false;
    }
    tempFiles.RemoveAtExit(tempFile);
    tempFiles.RemoveAtExit(pageFile);
    return true;
}

}  // namespace glyphveil
