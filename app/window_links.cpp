// SPDX-License-Identifier: MIT
#include "app/window_links.h"

#include <QWidget>

#include "about/frm_tutrial.h"
#include "agent/agent_platform.h"
#include "agent/window/frm_setting.h"
#include "launcher/frm_menu.h"
#include "launcher/frm_ver.h"
#include "launcher/launcher_links.h"
#include "mainwindow/frm_main.h"
#include "mailtag/open_tag_wizard.h"
#include "mainwindow/main_window_links.h"
#include "pageencode/window/frm_file_encrypt.h"
#include "riskcheck/window/frm_risk_check.h"

namespace glyphveil {
namespace {

// A window that lives on its own: gone when it closes.
template <typename Window>
void ShowModeless(Window* window) {
    // The window deletes itself when closed, so the new at each call site needs no other owner.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

// Modal and on the stack: exec blocks until it closes, and it is destroyed on return.
void OpenPageEncodingModal(QWidget* owner) {
    FrmFileEncrypt window(owner);
    window.exec();
}

}  // namespace

void OpenMainWindow() { ShowModeless(new FrmMain); }

void OpenLauncher() { ShowLauncher(); }

// Fills the main window's and the launcher's link tables; it must run before either window opens.
// The main window opens the tag wizard over its own window with true; the launcher opens it with
// no owner and false.
void RegisterWindowLinks() {
    MainWindowLinks main;
    main.openLauncher = [](QWidget*) { OpenLauncher(); };
    main.openTagWizard = [](QWidget* owner) { OpenTagWizard(owner, true); };
    main.openRiskChecker = OpenRiskCheckerModal;
    main.openPageEncoding = OpenPageEncodingModal;
    main.openSettings = OpenSettingsDialog;
    main.openVersion = ShowVersionDialog;
    SetMainWindowLinks(main);

    LauncherLinks launcher;
    launcher.openTagWizard = [](QWidget*) { OpenTagWizard(nullptr, false); };
    launcher.openMainWindow = [](QWidget*) { OpenMainWindow(); };
    // An empty path opens the checker with no page loaded.
    launcher.openRiskChecker = [](QWidget*) { OpenRiskCheckerOn(QString()); };
    launcher.openPageEncoding = [](QWidget*) { ShowModeless(new FrmFileEncrypt); };
    launcher.openAbout = ShowAboutDialog;
    launcher.openVersion = ShowVersionDialog;
    launcher.openSettings = OpenSettingsDialog;
    // Asked each time, it reads the clipboard road that start-up remembered.
    launcher.agentCantWatch = [] { return ClipboardRoadIsPartial(RememberedAgentClipboardRoad()); };
    SetLauncherLinks(launcher);
}

}  // namespace glyphveil
