// SPDX-License-Identifier: MIT
#include "agent/window/frm_setting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "agent/agent_platform.h"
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
// Lbl(index) and the list it names, one under the other in column.
QComboBox* AddNamedList(QWidget* frame, QVBoxLayout* column, int index, const QString& listName,
                        QWidget* form) {
    auto* label = Named(new QLabel(frame), ArrayName(QStringLiteral("Lbl"), index));
    auto* list = Named(new QComboBox(frame), listName);
    list->setMinimumWidth(TwipsToPixels(3255, form));
    label->setBuddy(list);
    column->addWidget(label);
    column->addWidget(list);
    return list;
}
}  // namespace

void FrmSetting::Build() {
    // The laid-out order and sizes, in twips, as minimums: the dialog lays
    // itself out to its texts, which are longer in English and at a larger
    // font than those fixed places allow.
    chk_ = Named(new QCheckBox(this), ArrayName(QStringLiteral("Chk"), 0));
    auto* frame = Named(new RFrame(QStringLiteral("RFrame1"), this), QStringLiteral("RFrame1"));
    frame->SetClipControls(false);
    auto* inFrame = new QVBoxLayout(frame);
    cboCode_ = AddNamedList(frame, inFrame, 0, QStringLiteral("CboCode"), this);
    combo_ = AddNamedList(frame, inFrame, 1, QStringLiteral("Combo"), this);
    // What the clipboard agent converts with: its own keys, so that what is
    // shown here is what it does, whatever the main window last used.
    auto* agentFrame =
        Named(new RFrame(QStringLiteral("RFrame2"), this), QStringLiteral("RFrame2"));
    agentFrame->SetClipControls(false);
    auto* inAgentFrame = new QVBoxLayout(agentFrame);
    cboAgentType_ = AddNamedList(agentFrame, inAgentFrame, 2, QStringLiteral("CboAgentType"), this);
    cboAgentCode_ = AddNamedList(agentFrame, inAgentFrame, 3, QStringLiteral("CboAgentCode"), this);
    chkAgentTwoByte_ = Named(new QCheckBox(agentFrame), QStringLiteral("ChkAgentTwoByte"));
    inAgentFrame->addWidget(chkAgentTwoByte_);
    auto* start = Named(new QPushButton(this), ArrayName(QStringLiteral("Cmd"), 2));
    start->setMinimumWidth(TwipsToPixels(3255, this));
    // Where the desktop shows the agent no copies, said where its switches are.
    agentNote_ = Named(new QLabel(this), QStringLiteral("LblAgentNote"));
    agentNote_->setWordWrap(true);
    agentNote_->setVisible(ClipboardRoadIsPartial(RememberedAgentClipboardRoad()));
    auto* line = Named(new QFrame(this), ArrayName(QStringLiteral("Lin"), 0));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);  // one sunken line draws both colours
    auto* ok = Named(new QPushButton(this), ArrayName(QStringLiteral("Cmd"), 0));
    auto* cancel = Named(new QPushButton(this), ArrayName(QStringLiteral("Cmd"), 1));
    for (QPushButton* button : {ok, cancel}) button->setMinimumWidth(TwipsToPixels(1335, this));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    cancel->setAutoDefault(false);
    start->setAutoDefault(false);

    auto* frameRow = new QHBoxLayout;
    frameRow->addWidget(frame);
    frameRow->addStretch();
    auto* agentFrameRow = new QHBoxLayout;
    agentFrameRow->addWidget(agentFrame);
    agentFrameRow->addStretch();
    auto* startRow = new QHBoxLayout;
    startRow->addStretch();
    startRow->addWidget(start);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* form = new QVBoxLayout(this);
    form->addWidget(chk_);
    form->addSpacing(TwipsToPixels(240, this));
    form->addLayout(frameRow);
    form->addLayout(agentFrameRow);
    form->addLayout(startRow);
    form->addWidget(agentNote_);
    form->addWidget(line);
    form->addLayout(buttons);
    form->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(TwipsToPixels(5175 - 90, this));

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
    constexpr int kAgentCantWatch = 1110;
    agentNote_->setText(LoadText(kAgentCantWatch).remove(u'\r'));
    // Within the dialog's laid-out width: the note wraps, the dialog keeps its size.
    agentNote_->setMaximumWidth(TwipsToPixels(5175 - 360, this));
    FillList(cboCode_, 171, 174);
    FillOutputTypeList(combo_, 181);
    FillList(cboAgentCode_, 171, 174);
    FillOutputTypeList(cboAgentType_, 181);
    ApplyInterfaceFont(this);
    chk_->setChecked(autostart_->ShortcutExists());
    // An entry an older version wrote lacks TryExec: bring it up to date, so
    // that removing the program later doesn't leave a failing log-in item.
    if (chk_->isChecked() && !autostart_->ShortcutIsCurrent()) autostart_->CreateShortcut();
    binding_.BindOutputType(combo_, SettingKey::EncodeType, SettingReader::SettingsDialog);
    binding_.BindIndex(cboCode_, SettingKey::UseHexCode, SettingReader::SettingsDialog);
    binding_.BindOutputType(cboAgentType_, SettingKey::AgentEncodeType,
                            SettingReader::SettingsDialog);
    binding_.BindIndex(cboAgentCode_, SettingKey::AgentUseHexCode, SettingReader::SettingsDialog);
    binding_.BindCheck(chkAgentTwoByte_, SettingKey::AgentConvertTwoByteWord,
                       SettingReader::SettingsDialog);
    binding_.Load();
}

void FrmSetting::OnOk() {
    const bool create = chk_->isChecked();
    const bool done = create ? autostart_->CreateShortcut() : autostart_->DeleteShortcut();
    // A box the user ticked must not silently stay without effect.
    if (!done) {
        const QString path = autostart_->ShortcutPath();
        CurrentServices().messages->Show(this, LoadText(create ? 1100 : 1101).arg(path),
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
        CurrentServices().messages->Show(this, LoadText(1102).arg(program), MsgIcon::Warning);
}

void OpenSettingsDialog(QWidget* owner) {
    FrmSetting dialog(owner);
    dialog.exec();
}

}  // namespace glyphveil
