// SPDX-License-Identifier: MIT
#pragma once
#include <QIcon>
#include <memory>

class QApplication;
class QTranslator;

namespace glyphveil {

// The program's icon in every size drawn for it (16 to 256 pixels).
QIcon ApplicationIcon();

// Qt's own texts (file dialogs, message-box and input-box buttons, the text
// boxes' context menu) in the interface's language: a loaded translator for
// Japanese, or null for English (Qt's own language) and when the system has
// no translations installed (Debian: qt6-translations-l10n).
std::unique_ptr<QTranslator> LoadQtTranslations(bool japanese);

// What every window shares, set once on the application before the first
// window opens: the icon (windows, dialogs and the tray take it from the
// application), Qt's texts in the chosen language (and in the next language
// whenever the language switch changes, so the next window's message-box and
// button-box buttons speak it), and the interface font for the boxes and
// dialogs no form sets up.
void SetUpApplicationLook(QApplication& app);

}  // namespace glyphveil
