// SPDX-License-Identifier: MIT
// What the main window's buttons, options and boxes do.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "controls/rframe.h"
#include "frame/localised_text.h"
#include "mainwindow/frm_main.h"
#include "controls/preview_page.h"
#include "controls/text_box.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/services.h"

namespace glyphveil {
namespace {

// Output types 3 and 4 write the result with a script and so take a text for
// browsers without scripts.
bool IsScriptType(int index) { return index >= 3; }

}  // namespace

MainConversionOptions FrmMain::CurrentOptions() const {
    MainConversionOptions options;
    options.noConvertHtmlTag = check_[0]->isChecked();
    options.convertInQuotes = check_[1]->isChecked();
    options.insertBrTag = check_[2]->isChecked();
    options.convertTwoByte = check_[3]->isChecked();
    options.encodeType = combo_->currentIndex();
    options.useHexCode = cboCode_->currentIndex();
    return options;
}

void FrmMain::ShowResult(const QString& text) { text2_->setPlainText(text); }

void FrmMain::Convert() {
    const QString source = BoxText(text1_);
    noScriptFrame_->hide();
    text2_->clear();
    ShowResult(ConvertMainText(CurrentOptions(), source, BoxText(txtNoScript_),
                               setup_.randomSource));
}

void FrmMain::OnSourceChanged() {
    const bool hasSource = !text1_->document()->isEmpty();
    cmd_[0]->setEnabled(hasSource);
    convertItem_->setEnabled(hasSource);
    status_->clear();
    if (!check_[4]->isChecked()) return;
    if (!hasSource) {
        text2_->clear();
        return;
    }
    // While typing, the script types get no no-script text: it is written
    // once, by the convert command. The frame stays as it is.
    ShowResult(ConvertMainText(CurrentOptions(), BoxText(text1_), QString(),
                               setup_.randomSource));
}

void FrmMain::OnResultChanged() {
    const bool hasResult = !text2_->document()->isEmpty();
    cmd_[2]->setEnabled(hasResult);
    cmd_[3]->setEnabled(hasResult);
    saveItem_->setEnabled(hasResult);
    previewItem_->setEnabled(hasResult);
    status_->clear();
}

void FrmMain::OnNoConvertTagToggled() {
    // Quoted texts are a choice only while tags are left alone; every change
    // starts that choice afresh.
    check_[1]->setChecked(false);
    check_[1]->setEnabled(check_[0]->isChecked());
}

void FrmMain::OnOutputTypeChosen(int index) {
    const bool script = IsScriptType(index);
    cmdNoScript_->setEnabled(script);
    if (!script) noScriptFrame_->hide();
}

void FrmMain::ToggleNoScriptFrame() {
    noScriptFrame_->setVisible(noScriptFrame_->isHidden());
    if (noScriptFrame_->isVisible()) noScriptFrame_->raise();
}

void FrmMain::Clear() {
    text1_->clear();
    text2_->clear();
    txtNoScript_->clear();
}

void FrmMain::Copy() {
    Clipboard& clipboard = *CurrentServices().clipboard;
    clipboard.Clear();
    if (clipboard.SetText(BoxText(text2_)))
        status_->setText(LoadText(104));
    else
        status_->clear();
}

void FrmMain::Preview() { ShowPreviewPage(BoxText(text2_), this); }

void FrmMain::InsertMailTag(const QString& tag) {
    text1_->setPlainText(tag);
    text2_->clear();
    if (!check_[0]->isChecked()) check_[0]->setChecked(true);
    if (!check_[1]->isChecked()) check_[1]->setChecked(true);
    if (autoConvertItem_->isChecked()) Convert();
}

}  // namespace glyphveil
