// SPDX-License-Identifier: MIT
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

#include "platform/gui/font_database.h"

namespace glyphveil {
namespace {

bool HaveGuiApplication() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

QStringList QtFontDatabase::JapaneseFamilies() {
    if (!HaveGuiApplication()) return {};
    return QFontDatabase::families(QFontDatabase::Japanese);
}

QString QtFontDatabase::GeneralFont() {
    if (!HaveGuiApplication()) return {};
    // The family that is really used: the configured name may be an alias
    // such as "Sans Serif" that fontconfig resolves.
    return QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
}

}  // namespace glyphveil
