// SPDX-License-Identifier: MIT
// What the main window's buttons, options and boxes do.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "controls/preview_page.h"
#include "controls/result_box.h"
#include "controls/rframe.h"
#include "controls/sliced_box_fill.h"
#include "controls/text_box.h"
#include "engine/engine_options.h"
#include "frame/localised_text.h"
#include "frame/output_types.h"
#include "mainwindow/frm_main.h"
#include "platform/core/clipboard.h"
#include "platform/gui/services.h"

namespace glyphveil {
namespace {

// The list's index stands for an output type (kListedOutputTypes); the
// script types, reveal on gesture among them, take a text for browsers
// without scripts.
bool IsScriptType(int index) { return IsScriptEncodeType(OutputTypeOfListIndex(index)); }

constexpr int kNoPreview = 198;

}  // namespace

MainConversionOptions FrmMain::CurrentOptions() const {
    MainConversionOptions options;
    options.noConvertHtmlTag = noConvertTagBox_->isChecked();
    options.convertInQuotes = convertInQuotesBox_->isChecked();
    options.insertBrTag = insertBrBox_->isChecked();
    options.convertTwoByte = convertTwoByteBox_->isChecked();
    options.encodeType = SelectedOutputType(outputTypeList_);
    options.useHexCode = numberFormList_->currentIndex();
    return options;
}

void FrmMain::ShowResult(std::shared_ptr<const ShownLines> result) {
    const QString shown = result->shown;
    resultBox_->SetResult(std::move(result));
    resultFill_->Replace(shown);
}

void FrmMain::Convert() {
    noScriptFrame_->hide();
    DropResult();
    StartConversion(BoxText(noScriptBox_));
}

void FrmMain::OnSourceChanged() {
    // A text still going into the box can't be converted yet.
    const bool hasSource = !sourceBox_->document()->isEmpty() && !sourceFill_->IsBusy();
    convertButton_->setEnabled(hasSource);
    convertItem_->setEnabled(hasSource);
    statusLine_->clear();
    if (IsSourceArriving() || !realTimeBox_->isChecked()) return;
    if (!hasSource) {
        DropResult();
        return;
    }
    // While typing, the script types get no no-script text: it is written
    // once, by the convert command. The frame stays as it is.
    StartConversion(QString());
}

void FrmMain::OnResultChanged() {
    const bool hasResult = !resultBox_->document()->isEmpty();
    copyButton_->setEnabled(hasResult);
    copyItem_->setEnabled(hasResult);
    previewButton_->setEnabled(hasResult);
    saveItem_->setEnabled(hasResult);
    previewItem_->setEnabled(hasResult);
    statusLine_->clear();
    // A result still arriving keeps saying so.
    if (resultBox_->property("outOfDate").toBool()) OnResultStateChanged();
}

void FrmMain::OnNoConvertTagToggled() {
    // Quoted texts are a choice only while tags are left alone; every change
    // starts that choice afresh.
    convertInQuotesBox_->setChecked(false);
    convertInQuotesBox_->setEnabled(noConvertTagBox_->isChecked());
}

void FrmMain::OnOutputTypeChosen(int index) {
    const bool script = IsScriptType(index);
    noScriptButton_->setEnabled(script);
    if (!script) noScriptFrame_->hide();
}

void FrmMain::ToggleNoScriptFrame() {
    noScriptFrame_->setVisible(noScriptFrame_->isHidden());
    if (noScriptFrame_->isVisible()) noScriptFrame_->raise();
}

void FrmMain::Clear() {
    // Undoable in the boxes the user writes in; the result is made anew.
    ReplaceSourceText(QString());
    DropResult();
    ReplaceBoxText(noScriptBox_, QString());
}

void FrmMain::Copy() {
    // No result, nothing to copy: the clipboard keeps what the user put there.
    // Setting the text replaces the old one, so the clipboard is never
    // emptied first (a failed write would then lose the user's text).
    // A result still on its way is copied once it is all there.
    if (DeferUntilResultIsCurrent(&FrmMain::Copy) || resultBox_->document()->isEmpty()) return;
    Clipboard& clipboard = *CurrentServices().clipboard;
    if (clipboard.SetText(resultBox_->Result()))
        statusLine_->setText(LoadText(104));
    else
        statusLine_->clear();
}

void FrmMain::Preview() {
    if (DeferUntilResultIsCurrent(&FrmMain::Preview)) return;
    // Without a browser to take the page nothing would appear at all; say so.
    if (!ShowPreviewPage(resultBox_->Result())) statusLine_->setText(LoadText(kNoPreview));
}

void FrmMain::InsertMailTag(const QString& tag) {
    ReplaceSourceText(tag);
    DropResult();
    if (!noConvertTagBox_->isChecked()) noConvertTagBox_->setChecked(true);
    if (!convertInQuotesBox_->isChecked()) convertInQuotesBox_->setChecked(true);
    if (autoConvertItem_->isChecked()) Convert();
}

}  // namespace glyphveil
