// SPDX-License-Identifier: MIT
#include "frame/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace glyphveil {
namespace {

// The longest name the program looks up; longer names are never found.
constexpr int kMaxFindName = 260;

bool IsExistingFile(const QString& path) { return QFileInfo(path).isFile(); }

}  // namespace

QString AppFolder() {
    // Without an application object (tools, some tests) there is no executable
    // path to ask for; the current folder is the closest stand-in.
    if (!QCoreApplication::instance()) return CurrentFolder();
    return AddSlash(QCoreApplication::applicationDirPath());
}

QString CurrentFolder() { return AddSlash(QDir::currentPath()); }

QString AddSlash(const QString& path) {
    if (path.endsWith(QLatin1Char('/'))) return path;
    return path + QLatin1Char('/');
}

QString StripSlash(const QString& path) {
    if (path.size() > 1 && path.endsWith(QLatin1Char('/'))) return path.left(path.size() - 1);
    return path;
}

QString FolderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString ResolvePath(const QString& path, const QString& baseFolder) {
    if (path.startsWith(QLatin1Char('/'))) return path;
    QString base = AddSlash(baseFolder);
    QString rest = path;
    // A bare "../" (nothing after it) is left as it is, like any other name.
    while (rest.size() > 3 && rest.startsWith(QLatin1String("../"))) {
        base = FolderOf(StripSlash(base));  // at "/" this stays "/"
        rest.remove(0, 3);
    }
    return AddSlash(base) + rest;
}

bool FindFile(const QString& name) {
    if (name.isEmpty() || name.size() > kMaxFindName) return false;
    if (name.contains(QLatin1Char('/'))) return IsExistingFile(name);
    return IsExistingFile(CurrentFolder() + name) || IsExistingFile(AppFolder() + name);
}

}  // namespace glyphveil
