// SPDX-License-Identifier: MIT
#include "app/interactive.h"

#include <QApplication>
#include <cstdio>

#include "controls/application_look.h"
#include "mailtag/open_tag_wizard.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/main_window_links.h"

namespace glyphveil {
namespace {

// Qt aborts (with a hint to reinstall) when it finds no display; a user who
// mistyped a switch in a terminal or a script deserves one line saying why.
bool DisplayAvailable() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland")) return true;
    return !qgetenv("DISPLAY").isEmpty() || !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

}  // namespace

int RunInteractive(const RunRequest& request, int argc, char** argv) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (!DisplayAvailable()) {
        std::fputs("glyphveil: no display; batch switches are /FE and /E, see --help\n", stderr);
        return 2;
    }
#endif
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
    MainWindowLinks links = CurrentMainWindowLinks();
    links.openTagWizard = [](QWidget* owner) { OpenTagWizard(owner, true); };
    SetMainWindowLinks(links);
    // The main window also stands in for the task launcher until that exists;
    // the program ends when the last window closes.
    auto* window = new FrmMain;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return app.exec();
}

}  // namespace glyphveil
