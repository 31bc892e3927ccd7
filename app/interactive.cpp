// SPDX-License-Identifier: MIT
#include "app/interactive.h"

#include <QApplication>
#include <cstdio>

#include "controls/application_look.h"
#include "mainwindow/frm_main.h"

namespace glyphveil {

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
    SetUpApplicationLook(app);
    // The main window also stands in for the task launcher until that exists;
    // the program ends when the last window closes.
    auto* window = new FrmMain;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return app.exec();
}

}  // namespace glyphveil
