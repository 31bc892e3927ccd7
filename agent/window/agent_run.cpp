// SPDX-License-Identifier: MIT
#include "agent/window/agent_run.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <cstdio>
#include <functional>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#endif

#include "agent/agent_instance.h"
#include "agent/agent_platform.h"
#include "agent/window/frm_agent.h"
#include "agent/window/frm_agent_sub.h"
#include "controls/application_look.h"
#include "frame/ini_control.h"
#include "frame/localised_text.h"
#include "frame/setting_keys.h"
#include "platform/core/clipboard.h"
#include "platform/gui/desktop_notifier.h"
#include "platform/gui/services.h"
#include "platform/gui/wayland_clipboard.h"

namespace glyphveil {
namespace {

void Say(const char* text) { std::fprintf(stderr, "glyphveil: %s\n", text); }

int AskRunningAgentToQuit(int argc, char** argv) {
    QCoreApplication core(argc, argv);
    QString error;
    if (!AgentInstance::RequestQuit(QString(), 10000, &error)) {
        Say(qPrintable(error));
        return 1;
    }
    return 0;
}

#ifdef Q_OS_UNIX
int signalSockets[2] = {-1, -1};

void OnEndSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
}

// The session ends the agent with SIGTERM (or SIGHUP) when the user logs
// off: end it as the menu's Quit does, so its two switches are saved.
void EndOnSignals(QObject* context, const std::function<void()>& end) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalSockets) != 0) return;
    auto* notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [notifier, end] {
        char byte;
        [[maybe_unused]] const ssize_t got = ::read(signalSockets[1], &byte, 1);
        notifier->setEnabled(false);
        end();
    });
    struct sigaction action {};
    action.sa_handler = &OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(signal, &action, nullptr);
}
#endif

}  // namespace

int RunAgent(int argc, char** argv, bool quit, ClipboardRoad road) {
    if (quit) return AskRunningAgentToQuit(argc, argv);

    QApplication app(argc, argv);
    // The agent's windows are hidden most of the time; it ends by its menu.
    app.setQuitOnLastWindowClosed(false);

    AgentInstance instance;
    QString error;
    switch (instance.TryClaim(&error)) {
        case AgentInstance::Claim::AlreadyRunning:
            Say("the clipboard agent is already running");
            return 0;
        case AgentInstance::Claim::Failed:
            Say(qPrintable(QStringLiteral("cannot start the clipboard agent: ") + error));
            return 1;
        case AgentInstance::Claim::Claimed:
            break;
    }

    // The agent sets its language again, from the same setting.
    SetLanguageFromSetting(ReadNumber(SettingKey::Language, SettingReader::StartUp));
    SetUpApplicationLook(app);

    Clipboard* clipboard = CurrentServices().clipboard;
    std::unique_ptr<WaylandClipboard> wayland;
    if (road == ClipboardRoad::WaylandDataControl) {
        QString why;
        wayland = WaylandClipboard::Connect(&why);
        if (wayland) {
            clipboard = wayland.get();
        } else {
            Say(qPrintable(QStringLiteral("cannot watch the Wayland clipboard: ") + why));
            road = ClipboardRoad::None;
        }
    }
    // A Wayland platform leaves the Qt clipboard to the focused program.
    if (road == ClipboardRoad::Qt && QGuiApplication::platformName().startsWith(u"wayland"))
        road = ClipboardRoad::None;

    DBusDesktopNotifier notifier;
    FrmAgent agent(Settings(), clipboard);
    agent.Load();
    // In a Wayland session the compositor places every window, XWayland's
    // too: a prompt can't stand at the corner there.
    const bool waylandSession = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                                qEnvironmentVariable("XDG_SESSION_TYPE") == u"wayland" ||
                                QGuiApplication::platformName().startsWith(u"wayland");
    if (waylandSession)
        agent.SetPromptStyle(notifier.SupportsActions() ? FrmAgent::PromptStyle::Notification
                                                        : FrmAgent::PromptStyle::Window,
                             &notifier);
    if (ClipboardRoadIsPartial(road)) {
        // Said once where the user looks: an agent started at log-in has
        // nobody reading its stderr.
        Say("this Wayland session shows the clipboard to no background program (no data-control "
            "protocol, as on GNOME): texts copied in Wayland programs can't be watched; convert "
            "them in the main window or with glyphveil --encode");
        notifier.Notify(QStringLiteral("Glyphveil"), LoadText(1110).remove(u'\r'));
    }
    // A notice may come while the program ends, after the agent has gone.
    const QPointer<FrmAgent> watching(&agent);
    if (clipboard->WatchChanges([watching] {
            if (watching) watching->Watcher().ClipboardChanged();
        }))
        agent.Watcher().UseChangeNotices(true);

    FrmAgentSub sub(nullptr, &notifier);
    QObject::connect(&sub, &FrmAgentSub::unloaded, &app, &QCoreApplication::quit);
    QObject::connect(&instance, &AgentInstance::quitRequested, &sub, [&] {
        sub.Unload();
        instance.ConfirmQuit();
    });
    sub.Load(&agent);
#ifdef Q_OS_UNIX
    EndOnSignals(&sub, [&sub] { sub.Unload(); });
#endif
    return app.exec();
}

}  // namespace glyphveil
