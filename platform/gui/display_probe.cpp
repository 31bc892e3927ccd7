// SPDX-License-Identifier: MIT
#include "platform/gui/display_probe.h"

#include <QDir>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QStringList>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#ifdef GLYPHVEIL_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace glyphveil {

bool XDisplayAnswers(int timeoutMs) {
#ifdef GLYPHVEIL_HAVE_X11
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return false;
    // XOpenDisplay waits for the server's greeting without a limit; it runs
    // on a thread of its own that is left behind when the server keeps quiet
    // (the program then ends anyway).
    auto answered = std::make_shared<std::promise<bool>>();
    std::future<bool> result = answered->get_future();
    std::thread([answered] {
        Display* display = XOpenDisplay(nullptr);
        if (display) XCloseDisplay(display);
        answered->set_value(display != nullptr);
    }).detach();
    if (result.wait_for(std::chrono::milliseconds(timeoutMs)) != std::future_status::ready)
        return false;
    return result.get();
#else
    (void)timeoutMs;
    // Without Xlib the check is left to Qt.
    return !qEnvironmentVariableIsEmpty("DISPLAY");
#endif
}

bool QtPlatformPluginLoads(const QString& name) {
    QStringList folders;
    for (const QString& path :
         qEnvironmentVariable("QT_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts))
        folders << path + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM_PLUGIN_PATH"))
        folders << qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& file :
             dir.entryList({QStringLiteral("libq%1*.so").arg(name)}, QDir::Files)) {
            // Loaded, not only found: a plugin whose libraries are missing
            // would make Qt abort just the same. Qt takes the loaded one later.
            QPluginLoader plugin(dir.filePath(file));
            if (plugin.load()) return true;
        }
    }
    return false;
}

}  // namespace glyphveil
