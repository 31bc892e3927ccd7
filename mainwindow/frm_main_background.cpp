// SPDX-License-Identifier: MIT
// Keeping the main window responsive with texts of any size: long sources are
// converted by a background worker (the latest request wins), and both boxes
// take long texts a slice at a time. While a result is still to come, the
// result box says it is out of date, and the commands that use the result
// wait for it.
#include <QCheckBox>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>

#include "frame/background_task.h"
#include "controls/result_box.h"
#include "controls/sliced_box_fill.h"
#include "controls/text_box.h"
#include "frame/localised_text.h"
#include "mainwindow/background_conversion.h"
#include "mainwindow/frm_main.h"

namespace glyphveil {
namespace {

constexpr int kConverting = 890;
constexpr int kFillingSource = 891;

}  // namespace

void FrmMain::SetUpBackgroundWork() {
    conversion_ = new BackgroundConversion(this);
    conversion_->setObjectName(QStringLiteral("BackgroundConversion"));
    sourceFill_ = new SlicedBoxFill(sourceBox_, SlicedBoxFill::Undo::OneStep);
    fileReader_ = new BackgroundTask(this);
    resultFill_ = new SlicedBoxFill(resultBox_, SlicedBoxFill::Undo::None);
    connect(conversion_, &BackgroundConversion::Converted, this,
            [this](std::shared_ptr<const ShownLines> result) {
                ShowResult(std::move(result));
                OnResultStateChanged();
            });
    connect(resultFill_, &SlicedBoxFill::Finished, this, &FrmMain::OnResultStateChanged);
    // The source counts as changed once, when all of it is in.
    connect(sourceFill_, &SlicedBoxFill::Finished, this, &FrmMain::OnSourceChanged);
    resultBox_->setProperty("outOfDate", false);
}

bool FrmMain::IsResultCurrent() const {
    // In real time a source still arriving has its conversion still to come.
    return !conversion_->IsBusy() && !resultFill_->IsBusy() &&
           !((sourceFill_->IsBusy() || readingSource_) && realTimeBox_->isChecked());
}

void FrmMain::StartConversion(const QString& noScriptText) {
    // The options as they are now: changing one later doesn't convert again.
    const MainConversionOptions options = CurrentOptions();
    if (sourceBox_->document()->characterCount() <= setup_.convertAtOnceUpTo) {
        conversion_->Cancel();
        ShowResult(std::make_shared<const ShownLines>(ShowLines(
            ConvertMainText(options, BoxText(sourceBox_), noScriptText, setup_.randomSource))));
        OnResultStateChanged();
        return;
    }
    conversion_->Request([this, options, noScriptText] {
        BackgroundConversion::Job job;
        job.options = options;
        // Right after Open, paste or drop the text is known: reading the
        // box back would hold up the window for as long as the text is big.
        job.source = sourceFill_->FilledTextIfUnchanged();
        job.sourceAsInserted = !job.source.isNull();
        if (!job.sourceAsInserted) job.source = BoxText(sourceBox_);
        job.noScriptText = noScriptText;
        if (setup_.randomSource) job.random = setup_.randomSource();
        return job;
    });
    OnResultStateChanged();
}

void FrmMain::DropResult() {
    conversion_->Cancel();
    resultFill_->Stop();
    afterResult_ = nullptr;  // there is nothing left to wait for
    resultBox_->SetResult(nullptr);
    EmptyBoxAtOnce(resultBox_);
    OnResultStateChanged();
}

void FrmMain::OnResultStateChanged() {
    const bool current = IsResultCurrent();
    // The status line says what is on its way until it is there.
    const QString said = statusLine_->text();
    if (sourceFill_->IsBusy() || readingSource_)
        statusLine_->setText(LoadText(kFillingSource));
    else if (!current)
        statusLine_->setText(LoadText(kConverting));
    else if (said == LoadText(kConverting) || said == LoadText(kFillingSource))
        statusLine_->clear();
    if (resultBox_->property("outOfDate").toBool() != !current) {
        resultBox_->setProperty("outOfDate", !current);
        // An out-of-date result is drawn in the faint colour of a placeholder;
        // a current one in the colours the box inherits.
        QPalette look;
        if (!current) {
            look = palette();
            look.setColor(QPalette::Text, look.color(QPalette::PlaceholderText));
        }
        resultBox_->setPalette(look);
    }
    if (current && afterResult_) {
        const auto command = afterResult_;
        afterResult_ = nullptr;
        (this->*command)();
    }
}

bool FrmMain::DeferUntilResultIsCurrent(void (FrmMain::*command)()) {
    if (IsResultCurrent()) return false;
    afterResult_ = command;
    return true;
}

void FrmMain::ReplaceSourceText(const QString& text) {
    // What is converted must be the new text, never a part of it; a file
    // still being read would replace it.
    DropSourceRead();
    conversion_->Cancel();
    sourceFill_->Replace(text);
    OnResultStateChanged();
}

void FrmMain::DropSourceRead() {
    if (!readingSource_) return;
    ++sourceRead_;
    readingSource_ = false;
    sourceBox_->setReadOnly(false);
}

bool FrmMain::IsSourceArriving() {
    if (!sourceFill_->IsBusy() && !readingSource_) return false;
    statusLine_->setText(LoadText(kFillingSource));
    return true;
}

}  // namespace glyphveil
