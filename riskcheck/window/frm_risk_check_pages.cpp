// SPDX-License-Identifier: MIT
// The ten pages of the risk checker and their controls.
#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "controls/form_setup.h"
#include "controls/rframe.h"
#include "controls/line_file_drop.h"
#include "frame/localised_text.h"
#include "riskcheck/fix/risk_item_model.h"
#include "riskcheck/window/frm_risk_check.h"

namespace glyphveil {
namespace {

// Base of the object names given to the labels: each label is named from this and its index in
// lbl_.
const QString kLbl = QStringLiteral("Lbl");

// Heading and explanation of page p are texts kFirstPageText + 2p and the
// one after; page 3's explanation is the scan's.
constexpr int kFirstPageText = 1011;

// Labels show CR LF as one line break.
QString Shown(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// Every label starts word-wrapped; the one-line labels next to input boxes turn wrapping off again
// after creation.
QLabel* Label(QWidget* parent, int index, const QString& text) {
    auto* label = Named(new QLabel(text, parent), ArrayName(kLbl, index));
    label->setWordWrap(true);
    return label;
}

}  // namespace

// The pages are added in enum order, so a page's index in the stack is its RiskPage value and its
// slot in page_; ShowPage and Page() depend on that match.
void FrmRiskCheck::BuildPages() {
    pages_ = Named(new QStackedWidget(this), QStringLiteral("Pages"));
    for (int i = 0; i < kRiskPageCount; ++i) {
        page_[i] = BuildPage(i);
        pages_->addWidget(page_[i]);
    }
}

QWidget* FrmRiskCheck::BuildPage(int index) {
    auto* page = Named(new QWidget, ArrayName(QStringLiteral("PicFrame"), index));
    // Pages 0 and 8 (Welcome and Done) get a white background; the page must fill its own
    // background, or the palette colour would not be painted.
    if (index == 0 || index == 8) {
        page->setAutoFillBackground(true);
        QPalette white = page->palette();
        white.setColor(QPalette::Window, Qt::white);
        page->setPalette(white);
    }
    // Headings are Lbl(0), Lbl(2), Lbl(5), Lbl(8), Lbl(10), Lbl(14), Lbl(17),
    // Lbl(19), Lbl(22), Lbl(24); each explanation is the label after it.
    static constexpr int kHeading[10] = {0, 2, 5, 8, 10, 14, 17, 19, 22, 24};
    auto* layout = new QVBoxLayout(page);
    // Worked example: page 5 (Method) takes text 1011 + 10 = 1021 for its heading in Lbl(14) and
    // 1022 for its explanation in Lbl(15).
    QLabel* heading = Label(page, kHeading[index], Shown(LoadText(kFirstPageText + 2 * index)));
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(11.25);
    heading->setFont(bold);
    layout->addWidget(heading);
    QLabel* explanation =
        Label(page, kHeading[index] + 1, Shown(LoadText(kFirstPageText + 2 * index + 1)));
    layout->addWidget(explanation);
    // Together with the labels the page builders make (4, 7, 12, 13, 16, 21), these fill each of
    // the 26 slots of lbl_ exactly once; index 25, Done's explanation, is the highest.
    lbl_[kHeading[index]] = heading;
    lbl_[kHeading[index] + 1] = explanation;

    // Every RiskPage value has a case, so each page gets its body or a stretch; a new enum value
    // needs a case here.
    switch (static_cast<RiskPage>(index)) {
        case RiskPage::File:
            BuildFilePage(page, layout);
            break;
        case RiskPage::Scanning:
            BuildScanningPage(page, layout);
            break;
        case RiskPage::Items:
            BuildItemsPage(page, layout);
            break;
        case RiskPage::Destination:
            BuildDestinationPage(page, layout);
            break;
        case RiskPage::Method:
            BuildMethodPage(page, layout);
            break;
        case RiskPage::Summary:
            BuildSummaryPage(page, layout);
            break;
        case RiskPage::Fixing:
            BuildFixingPage(page, layout);
            break;
        case RiskPage::Done:
            BuildDonePage(page, layout);
            break;
        // Welcome, the empty list's note: the heading and explanation only.
        case RiskPage::Welcome:
        case RiskPage::NoItems:
            layout->addStretch();
            break;
    }
    return page;
}

void FrmRiskCheck::BuildFilePage(QWidget* page, QVBoxLayout* layout) {
    // The frame's caption is set empty, so only its border groups the row.
    auto* frame = new RFrame(ArrayName(QStringLiteral("RFrame"), 0), page);
    frame->SetCaption(QString());
    auto* row = new QHBoxLayout(frame);
    lbl_[4] = Label(frame, 4, LoadText(1032));
    // Overrides Label's word wrap so the caption stays on one line beside the box.
    lbl_[4]->setWordWrap(false);
    txtFileName_ = Named(new QLineEdit(frame), QStringLiteral("TxtFileName"));
    // No length limit of its own: a path longer than a Windows path
    // is an ordinary path here, and a cut one names another file.
    AcceptFileDrops(txtFileName_);
    // The buddy lets the label's shortcut key, if its text has one, move focus to the file box.
    lbl_[4]->setBuddy(txtFileName_);
    auto* browse = Named(new QPushButton(LoadText(1033), frame), QStringLiteral("CmdFrame01"));
    // Without this, a dialog push button with focus becomes the default, and Enter would open the
    // file browser instead of acting on the dialog's default button.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &FrmRiskCheck::OnBrowseFile);
    row->addWidget(lbl_[4]);
    row->addWidget(txtFileName_, 1);
    row->addWidget(browse);
    layout->addWidget(frame);
    layout->addStretch();
}

void FrmRiskCheck::BuildScanningPage(QWidget* page, QVBoxLayout* layout) {
    layout->addStretch();
    // Starts empty, right-aligned at the foot of the page below the stretch, where the scan's
    // progress text goes.
    lbl_[7] = Label(page, 7, QString());
    lbl_[7]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(lbl_[7]);
}

void FrmRiskCheck::BuildItemsPage(QWidget* page, QVBoxLayout* layout) {
    // Views over one model: only the rows in sight are ever laid out.
    items_ = new RiskItemModel(this);
    list_ = Named(new QListView(page), QStringLiteral("List"));
    // Uniform sizes let the view measure one row instead of every row, which matters for long item
    // lists.
    list_->setUniformItemSizes(true);
    list_->setModel(items_);
    listBak_ = Named(new QListView(page), QStringLiteral("ListBak"));
    listBak_->setModel(items_);
    // The hidden view shows column 1 of the same model, so its rows always match List's row for
    // row with no copying.
    listBak_->setModelColumn(1);
    listBak_->hide();
    layout->addWidget(list_, 1);
    lblCount_ = Named(new QLabel(page), QStringLiteral("LblCount"));
    layout->addWidget(lblCount_);
    // Any change in the model's counts refreshes the count label below the list.
    connect(items_, &RiskItemModel::CountsChanged, this, &FrmRiskCheck::ShowCounts);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* add =
        Named(new QPushButton(LoadText(1034), page), ArrayName(QStringLiteral("CmdFrame03"), 0));
    auto* correct =
        Named(new QPushButton(LoadText(1035), page), ArrayName(QStringLiteral("CmdFrame03"), 1));
    add->setAutoDefault(false);
    correct->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &FrmRiskCheck::OnAddItem);
    connect(correct, &QPushButton::clicked, this, &FrmRiskCheck::OnCorrectItem);
    row->addWidget(add);
    row->addWidget(correct);
    layout->addLayout(row);
}

void FrmRiskCheck::BuildDestinationPage(QWidget* page, QVBoxLayout* layout) {
    auto* frame = new RFrame(ArrayName(QStringLiteral("RFrame"), 1), page);
    frame->SetCaption(QString());
    auto* grid = new QGridLayout(frame);
    lbl_[12] = Label(frame, 12, LoadText(1036));
    lbl_[13] = Label(frame, 13, LoadText(1037));
    lbl_[12]->setWordWrap(false);
    lbl_[13]->setWordWrap(false);
    txtSavePath_ = Named(new QLineEdit(frame), QStringLiteral("TxtSavePath"));
    txtSaveName_ = Named(new QLineEdit(frame), QStringLiteral("TxtSaveName"));
    lbl_[12]->setBuddy(txtSavePath_);
    lbl_[13]->setBuddy(txtSaveName_);
    cmdFrame04_ = Named(new QPushButton(LoadText(1038), frame), QStringLiteral("CmdFrame04"));
    cmdFrame04_->setAutoDefault(false);
    connect(cmdFrame04_, &QPushButton::clicked, this, &FrmRiskCheck::OnBrowseFolder);
    grid->addWidget(lbl_[12], 0, 0);
    grid->addWidget(txtSavePath_, 0, 1);
    grid->addWidget(cmdFrame04_, 0, 2);
    grid->addWidget(lbl_[13], 1, 0);
    // The name box spans the two columns under the path box and its browse button.
    grid->addWidget(txtSaveName_, 1, 1, 1, 2);
    layout->addWidget(frame);
    chkFrame04_ = Named(new QCheckBox(LoadText(1039), page), QStringLiteral("ChkFrame04"));
    // Each toggle of the overwrite box goes to OnOverwriteToggled.
    connect(chkFrame04_, &QCheckBox::toggled, this, &FrmRiskCheck::OnOverwriteToggled);
    layout->addWidget(chkFrame04_);
    layout->addStretch();
}

void FrmRiskCheck::BuildMethodPage(QWidget* page, QVBoxLayout* layout) {
    auto* frame = new RFrame(ArrayName(QStringLiteral("RFrame"), 2), page);
    frame->SetCaption(QString());
    auto* column = new QVBoxLayout(frame);
    for (int i = 0; i < 4; ++i) {
        // Buttons 0 to 2 take texts 1040, 1041 and 1042; the fourth, index 3, takes text 825.
        optFrame05_[i] = Named(new QRadioButton(LoadText(i < 3 ? 1040 + i : 825), frame),
                               ArrayName(QStringLiteral("OptFrame05"), i));
        column->addWidget(optFrame05_[i]);
    }
    lbl_[16] = Label(frame, 16, LoadText(1043));
    QPalette red = lbl_[16]->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lbl_[16]->setPalette(red);
    column->addWidget(lbl_[16]);
    // The red warning follows the toggles of options 1 and 3.
    connect(optFrame05_[1], &QRadioButton::toggled, lbl_[16], &QLabel::setVisible);
    connect(optFrame05_[3], &QRadioButton::toggled, lbl_[16], &QLabel::setVisible);
    // Checked after the connections, so option 1 becomes the starting choice and its toggled
    // signal sets the warning's visibility.
    optFrame05_[1]->setChecked(true);
    layout->addWidget(frame);
    layout->addStretch();
}

void FrmRiskCheck::BuildSummaryPage(QWidget* page, QVBoxLayout* layout) {
    txtSettings_ = Named(new QPlainTextEdit(page), QStringLiteral("txtSettings"));
    txtSettings_->setReadOnly(true);
    txtSettings_->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtSettings_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtSettings_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    {
        QPalette face = txtSettings_->palette();
        // The box's background takes the button face colour, so the read-only summary does not
        // look like an editable field.
        face.setColor(QPalette::Base, face.color(QPalette::Button));
        txtSettings_->setPalette(face);
    }
    layout->addWidget(txtSettings_, 1);
}

void FrmRiskCheck::BuildFixingPage(QWidget* page, QVBoxLayout* layout) {
    layout->addStretch();
    // Like the scanning page's label, this starts empty and sits right-aligned at the foot of the
    // fixing page.
    lbl_[21] = Label(page, 21, QString());
    lbl_[21]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(lbl_[21]);
}

void FrmRiskCheck::BuildDonePage(QWidget* page, QVBoxLayout* layout) {
    lblHarvest_ = Named(new QLabel(page), QStringLiteral("LblHarvest"));
    lblHarvest_->setWordWrap(true);
    layout->addWidget(lblHarvest_);
    layout->addStretch();
    auto* row = new QHBoxLayout;
    row->addStretch();
    // The button on the Done page runs OnCheckFile.
    cmdFrame08_ = Named(new QPushButton(LoadText(1044), page), QStringLiteral("CmdFrame08"));
    cmdFrame08_->setAutoDefault(false);
    connect(cmdFrame08_, &QPushButton::clicked, this, &FrmRiskCheck::OnCheckFile);
    row->addWidget(cmdFrame08_);
    layout->addLayout(row);
}

}  // namespace glyphveil
