// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

namespace glyphveil {

// The fixed page that wraps a piece of code for the preview. The code goes in
// unchanged (not validated), so the browser shows exactly what it would show
// on the user's own page.
QString PreviewPageText(const QString& body);

// Shows code in the browser: writes the page next to a fresh "pvw....tmp"
// file (both created exclusively in the temporary folder) and hands it to the
// desktop. The browser reads the page some time after the hand-over, so both
// files are removed when the program ends; a page that can't be written or
// handed over leaves no file behind. Shows nothing and no message on failure.
// True when the page was handed over.
bool ShowPreviewPage(const QString& code);

}  // namespace glyphveil
