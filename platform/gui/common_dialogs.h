// SPDX-License-Identifier: MIT
#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace glyphveil {

// What an open or save dialog is asked to show.
struct FileDialogRequest {
    QWidget* owner = nullptr;
    QString title;
    QStringList nameFilters;  // Qt form: "Description (*.htm *.html)"
    int selectedFilter = 0;   // index into nameFilters
    QString fileName;         // proposed name or path; may be empty
    QString initialFolder;
    QString defaultSuffix;  // added to a typed name without one; no dot
};

// The system's file dialogs, folder picker, colour and font dialogs. Each
// returns nothing when the user cancels.
class CommonDialogs {
public:
    virtual ~CommonDialogs() = default;
    virtual std::optional<QString> OpenFile(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> SaveFile(const FileDialogRequest& request) = 0;
    // An existing folder, the start folder selected when the picker opens.
    virtual std::optional<QString> PickFolder(QWidget* owner, const QString& title,
                                              const QString& startFolder) = 0;
    virtual std::optional<QColor> PickColor(QWidget* owner, const QColor& initial) = 0;
    virtual std::optional<QFont> PickFont(QWidget* owner, const QFont& initial) = 0;
};

// QFileDialog, QColorDialog and QFontDialog.
class QtCommonDialogs final : public CommonDialogs {
public:
    std::optional<QString> OpenFile(const FileDialogRequest& request) override;
    std::optional<QString> SaveFile(const FileDialogRequest& request) override;
    std::optional<QString> PickFolder(QWidget* owner, const QString& title,
                                      const QString& startFolder) override;
    std::optional<QColor> PickColor(QWidget* owner, const QColor& initial) override;
    std::optional<QFont> PickFont(QWidget* owner, const QFont& initial) override;
};

}  // namespace glyphveil
