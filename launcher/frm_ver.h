// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

class QLabel;

namespace glyphveil {

class LinkLabel;
class SystemInfo;

// The version dialog: the program's name and version, the system it runs
// on, and links to the project's page and address. Modal; OK, Enter and
// Esc close it.
class Frmver : public QDialog {
    Q_OBJECT

public:
    struct Setup {
        SystemInfo* system = nullptr;  // null: the running system
    };

    explicit Frmver(QWidget* owner = nullptr);
    explicit Frmver(Setup setup, QWidget* owner = nullptr);
};

// Shows the version dialog modally over owner.
void ShowVersionDialog(QWidget* owner);

}  // namespace glyphveil
