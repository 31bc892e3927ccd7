// SPDX-License-Identifier: MIT
#include "agent/window/frm_setting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include "agent/autostart.h"
#include "controls/rframe.h"
#include "frame/ini_control.h"
#include "frame/localised_text.h"
#include "frame/paths.h"
#include "platform/gui/message_boxes.h"
#include "platform/gui/program_starter.h"
#include "platform/gui/services.h"

namespace glyphveil {

FrmSetting::FrmSetting(QWidget* owner, Autostart* autostart)
    : FrmSetting(owner, autostart, Settings()) {}

FrmSetting::FrmSetting(QWidget* owner, Autostart* autostart, const cIniControl& settings)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      autostart_(autostart),
      binding_(settings) {
    if (!autostart_) {
        ownAutostart_ = std::make_unique<DesktopAutostart>(AppFolder());
        autostart_ = ownAutostart_.get();
    }
    setObjectName(QStringLiteral("FrmSetting"));
    setModal(true);
    Build();
    Load();
}

FrmSetting::~FrmSetting() = default;

namespace {
// The clipboard agent's own output frame stands below the default output's;
// everything under it moves down by this much (twips).
constexpr int kAgentFrameTop = 2400;
constexpr int kAgentFrameHeight = 1860;
constexpr int kBelow = kAgentFrameHeight + 105;

// A label Lbl(index) at top inside frame with the list it names below it.
QComboBox* AddNamedList(QWidget* frame, int index, const QString& listName, int top, QWidget* form) {
    auto* label = Named(new QLabel(frame), ArrayName(QStringLiteral("Lbl"), index));
    label->setGeometry(TwipsRect(165, top, 2895, 255, form));
    auto* list = Named(new QComboBox(frame), listName);
    list->setGeometry(TwipsRect(120, top + 240, 3255, 300, form));
    label->setBuddy(list);
    return list;
}
}  // namespace

void FrmSetting::Build() {
    // The design's places, in twips; the dialog is as wide as the design
    // less its borders and reaches just below its buttons.
    setFixedSize(TwipsSize(5175 - 90, 3120 + kBelow + 310 + 120, this));
    chk_ = Named(new QCheckBox(this), ArrayName(QStringLiteral("Chk"), 0));
    chk_->setGeometry(TwipsRect(240, 120, 5175 - 90 - 240, 255, this));
    auto* frame = Named(new RFrame(QStringLiteral("RFrame1"), this), QStringLiteral("RFrame1"));
    frame->setGeometry(TwipsRect(240, 720, 3495, 1575, this));
    frame->SetClipControls(false);
    cboCode_ = AddNamedList(frame, 0, QStringLiteral("CboCode"), 240, this);
    combo_ = AddNamedList(frame, 1, QStringLiteral("Combo"), 840, this);

    // What the clipboard agent converts with: its own keys, so that what is
    // shown here is what it does, whatever the main window last used.
    auto* agentFrame = Named(new RFrame(QStringLiteral("RFrame2"), this), QStringLiteral("RFrame2"));
    agentFrame->setGeometry(TwipsRect(240, kAgentFrameTop, 3495, kAgentFrameHeight, this));
    agentFrame->SetClipControls(false);
    cboAgentType_ = AddNamedList(agentFrame, 2, QStringLiteral("CboAgentType"), 240, this);
    cboAgentCode_ = AddNamedList(agentFrame, 3, QStringLiteral("CboAgentCode"), 840, this);
    chkAgentTwoByte_ = Named(new QCheckBox(agentFrame), QStringLiteral("ChkAgentTwoByte"));
    chkAgentTwoByte_->setGeometry(TwipsRect(165, 1470, 3210, 255, this));

    auto* start = Named(new QPushButton(this), ArrayName(QStringLiteral("Cmd"), 2));
    start->setGeometry(TwipsRect(1800, 2520 + kBelow, 3255, 375, this));
    for (int i = 0; i < 2; ++i) {
        auto* line = Named(new QFrame(this), ArrayName(QStringLiteral("Lin"), i));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setGeometry(0, TwipsToPixels(3000 + kBelow, this), width(), 2);
        if (i == 1) line->hide();  // one sunken line draws both colours
    }
    auto* ok = Named(new QPushButton(this), ArrayName(QStringLiteral("Cmd"), 0));
    ok->setGeometry(TwipsRect(2280, 3120 + kBelow, 1335, 310, this));
    auto* cancel = Named(new QPushButton(this), ArrayName(QStringLiteral("Cmd"), 1));
    cancel->setGeometry(TwipsRect(3720, 3120 + kBelow, 1335, 310, this));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    cancel->setAutoDefault(false);
    start->setAutoDefault(false);

    connect(ok, &QPushButton::clicked, this, &FrmSetting::OnOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(start, &QPushButton::clicked, this, &FrmSetting::OnStartAgent);
}

void FrmSetting::Load() {
    SetCaptions(this, {{QStringLiteral("FrmSetting"), 350},
                       {ArrayName(QStringLiteral("Chk"), 0), 351},
                       {ArrayName(QStringLiteral("Cmd"), 2), 352},
                       {ArrayName(QStringLiteral("Cmd"), 0), 80},
                       {ArrayName(QStringLiteral("Cmd"), 1), 81},
                       {QStringLiteral("RFrame1"), 354},
                       {ArrayName(QStringLiteral("Lbl"), 0), 155},
                       {ArrayName(QStringLiteral("Lbl"), 1), 153},
                       {QStringLiteral("RFrame2"), 800},
                       {ArrayName(QStringLiteral("Lbl"), 2), 801},
                       {ArrayName(QStringLiteral("Lbl"), 3), 802},
                       {QStringLiteral("ChkAgentTwoByte"), 803}});
    FillList(cboCode_, 171, 174);
    FillList(combo_, 181, 185);
    FillList(cboAgentCode_, 171, 174);
    FillList(cboAgentType_, 181, 185);
    ApplyInterfaceFont(this);
    // The long caption keeps its words whole in any font: the dialog widens.
    const int needed = chk_->x() + chk_->sizeHint().width() + TwipsToPixels(120, this);
    if (needed > width()) {
        setFixedWidth(needed);
        chk_->resize(chk_->sizeHint().width(), chk_->height());
        const QRegularExpression lines(QStringLiteral("^Lin\\("));
        for (auto* line : findChildren<QFrame*>(lines)) line->resize(needed, line->height());
    }
    chk_->setChecked(autostart_->ShortcutExists());
    binding_.BindIndex(combo_, SettingKey::EncodeType, SettingReader::SettingsDialog);
    binding_.BindIndex(cboCode_, SettingKey::UseHexCode, SettingReader::SettingsDialog);
    binding_.BindIndex(cboAgentType_, SettingKey::AgentEncodeType, SettingReader::SettingsDialog);
    binding_.BindIndex(cboAgentCode_, SettingKey::AgentUseHexCode, SettingReader::SettingsDialog);
    binding_.BindCheck(chkAgentTwoByte_, SettingKey::AgentConvertTwoByteWord, SettingReader::SettingsDialog);
    binding_.Load();
}

void FrmSetting::OnOk() {
    const bool create = chk_->isChecked();
    const bool done = create ? autostart_->CreateShortcut() : autostart_->DeleteShortcut();
    // A box the user ticked must not silently stay without effect.
    if (!done) {
        const QString path = autostart_->ShortcutPath();
        CurrentServices().messages->Show(
            this,
            UseJapanese()
                ? (create ? QStringLiteral("自動起動の設定を書き込めませんでした。\n%1")
                          : QStringLiteral("自動起動の設定を削除できませんでした。\n%1"))
                      .arg(path)
                : (create ? QStringLiteral("The autostart entry could not be written:\n%1")
                          : QStringLiteral("The autostart entry could not be removed:\n%1"))
                      .arg(path),
            MsgIcon::Warning);
    }
    binding_.Save();
    accept();
}

void FrmSetting::OnStartAgent() {
    // The agent is this very program with its /B switch; a second agent
    // ends at once by itself.
    const QString program = QCoreApplication::applicationFilePath();
    if (!CurrentServices().programs->Start(program, {QStringLiteral("/B")}, QString()))
        CurrentServices().messages->Show(
            this,
            (UseJapanese() ? QStringLiteral("%1 を起動できませんでした。")
                           : QStringLiteral("%1 could not be started."))
                .arg(program),
            MsgIcon::Warning);
}

void OpenSettingsDialog(QWidget* owner) {
    FrmSetting dialog(owner);
    dialog.exec();
}

}  // namespace glyphveil
