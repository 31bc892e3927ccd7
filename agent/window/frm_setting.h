// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>
#include <memory>

#include "controls/form_setup.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace glyphveil {

class Autostart;
class cIniControl;

// The general settings dialog: the default output type and number form that
// the windows and /E read, the clipboard agent's own output (type, number
// form, double-byte characters: Setting.Agent, which only this dialog
// writes), the autostart entry of the clipboard agent (checked when it
// exists), and a button that starts the agent now.
class FrmSetting : public QDialog {
    Q_OBJECT

public:
    // autostart: the XDG autostart entry of this program when null.
    explicit FrmSetting(QWidget* owner = nullptr, Autostart* autostart = nullptr);
    FrmSetting(QWidget* owner, Autostart* autostart, const cIniControl& settings);
    ~FrmSetting() override;

private:
    void Build();
    void Load();
    void OnOk();
    void OnStartAgent();

    std::unique_ptr<Autostart> ownAutostart_;
    Autostart* autostart_;
    SettingsBinding binding_;
    QCheckBox* chk_;
    QComboBox* cboCode_;
    QComboBox* combo_;
    QComboBox* cboAgentType_;
    QComboBox* cboAgentCode_;
    QCheckBox* chkAgentTwoByte_;
    QLabel* agentNote_;
};

// Opens the settings dialog modally over owner (the main window's and the
// launcher's settings items).
void OpenSettingsDialog(QWidget* owner);

}  // namespace glyphveil
