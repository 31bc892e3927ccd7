// SPDX-License-Identifier: MIT
#pragma once
// What every screenshot tool does: find a control by its name or stop with a
// message, let layout and painting settle, and save a window's picture.
#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace glyphveil::screenshot {

// The tool's name for its messages; each tool sets it first thing in main().
inline const char*& ToolName() {
    static const char* name = "screenshot";
    return name;
}

template <typename T>
T* Find(QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (!found) {
        std::fprintf(stderr, "%s: no %s\n", ToolName(), name);
        std::exit(1);
    }
    return found;
}

inline void Settle(int ms) {
    QEventLoop settle;
    QTimer::singleShot(ms, &settle, &QEventLoop::quit);
    settle.exec();
}

inline bool Save(QWidget* window, const QString& path) {
    Settle(200);
    if (window->grab().save(path)) return true;
    std::fprintf(stderr, "%s: cannot write %s\n", ToolName(), qPrintable(path));
    return false;
}

}  // namespace glyphveil::screenshot
