// SPDX-License-Identifier: MIT
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/gui/qt_clipboard.h"

namespace glyphveil {
namespace {

// Batch runs have no GUI application, and QClipboard needs one.
QClipboard* SystemClipboard() {
    // Null when there is no application or only a QCoreApplication, so every method below then
    // reports no text and writes nothing.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
    return QGuiApplication::clipboard();
}

}  // namespace

bool QtClipboard::HasText() {
    QClipboard* board = SystemClipboard();
    // mimeData may itself be null, so both pointers are checked before asking for text.
    const QMimeData* data = board ? board->mimeData() : nullptr;
    return data && data->hasText();
}

QString QtClipboard::GetText() {
    QClipboard* board = SystemClipboard();
    return board ? board->text() : QString();
}

void QtClipboard::Clear() {
    if (QClipboard* board = SystemClipboard()) board->clear();
}

// False only without a GUI application.
bool QtClipboard::SetText(const QString& text) {
    QClipboard* board = SystemClipboard();
    if (!board) return false;
    board->setText(text);
    return true;
}

// Only the xcb and windows platforms get a handler; elsewhere, or without a GUI application,
// nothing is connected and the caller learns so from false.
bool QtClipboard::WatchChanges(std::function<void()> onChange) {
    QClipboard* board = SystemClipboard();
    const QString platform = QGuiApplication::platformName();
    if (!board || (platform != u"xcb" && platform != u"windows")) return false;
    QObject::connect(board, &QClipboard::dataChanged, board, std::move(onChange));
    return true;
}

}  // namespace glyphveil
