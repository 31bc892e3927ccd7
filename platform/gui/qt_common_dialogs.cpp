// SPDX-License-Identifier: MIT
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>

#include "platform/gui/common_dialogs.h"

namespace glyphveil {
namespace {

// One dialog serves both requests: a save dialog accepts any name, an open dialog only an existing
// file. The result is the first selected path, or nothing on cancel or an empty selection.
std::optional<QString> RunFileDialog(const FileDialogRequest& request, bool save) {
    QFileDialog dialog(request.owner, request.title, request.initialFolder);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The descriptions already name their patterns ("HTMLファイル(*.htm;*.html)").
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!request.nameFilters.isEmpty()) {
        dialog.setNameFilters(request.nameFilters);
        // An index out of range, such as -1 or 2 with two filters, is skipped and the selection is
        // left to Qt.
        if (request.selectedFilter >= 0 && request.selectedFilter < request.nameFilters.size())
            dialog.selectNameFilter(request.nameFilters.at(request.selectedFilter));
    }
    // The suffix is given without a dot, as FileDialogRequest keeps it: with "html", a typed
    // "page" comes back as "page.html".
    if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
    return chosen.first();
}

}  // namespace

std::optional<QString> QtCommonDialogs::OpenFile(const FileDialogRequest& request) {
    return RunFileDialog(request, false);
}

std::optional<QString> QtCommonDialogs::SaveFile(const FileDialogRequest& request) {
    return RunFileDialog(request, true);
}

std::optional<QString> QtCommonDialogs::PickFolder(QWidget* owner, const QString& title,
                                                   const QString& startFolder) {
    QFileDialog dialog(owner, title, startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    // ShowDirsOnly hides files, so only a folder can be picked; the first selected path is
    // returned as in RunFileDialog.
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
    return chosen.first();
}

std::optional<QColor> QtCommonDialogs::PickColor(QWidget* owner, const QColor& initial) {
    // Every custom colour slot is reset to white before each dialog, so colours saved during one
    // pick do not show up in the next.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, Qt::white);
    QColorDialog dialog(initial, owner);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.selectedColor();
}

std::optional<QFont> QtCommonDialogs::PickFont(QWidget* owner, const QFont& initial) {
    QFontDialog dialog(initial, owner);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The chosen font, with its size and style, is returned only when the user accepted.
    return dialog.selectedFont();
}

}  // namespace glyphveil
