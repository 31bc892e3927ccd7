// SPDX-License-Identifier: MIT
#include "app/interactive.h"

#include <QApplication>
#include <QFont>
#include <cstdio>

#include "desktop/system_font.h"
#include "mainwindow/frm_main.h"

namespace glyphveil {
namespace {

// Message boxes and dialogs that no form sets up take the interface font too.
void ApplyApplicationFont() {
    const QString family = GetSystemFontName();
    if (family.isEmpty()) return;
    QFont font = QApplication::font();
    font.setFamily(family);
    QApplication::setFont(font);
}

}  // namespace

int RunInteractive(const RunRequest& request, int argc, char** argv) {
    if (request.kind == RunKind::Agent) {
        std::fputs("glyphveil: the clipboard agent (/B) is not available in this build yet\n",
                   stderr);
        return 2;
    }
    if (request.kind == RunKind::RiskChecker)
        std::fputs("glyphveil: the HTML risk checker is not available in this build yet; "
                   "opening the main window\n",
                   stderr);

    QApplication app(argc, argv);
    ApplyApplicationFont();
    // The main window also stands in for the task launcher until that exists;
    // the program ends when the last window closes.
    auto* window = new FrmMain;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return app.exec();
}

}  // namespace glyphveil
