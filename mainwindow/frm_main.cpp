// SPDX-License-Identifier: MIT
#include "mainwindow/frm_main.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "controls/file_drop.h"
#include "frame/help_file.h"
#include "controls/result_box.h"
#include "controls/rframe.h"
#include "controls/source_box.h"
#include "frame/ini_control.h"
#include "frame/localised_text.h"
#include "frame/paths.h"

namespace glyphveil {
namespace {

// The window's laid-out outer size and the part of it that the window frame
// (title bar and borders) takes on the system it was drawn on; the menu bar
// is inside.
constexpr int kOuterWidthTwips = 7215;
constexpr int kOuterHeightTwips = 5295;
constexpr int kFrameWidthTwips = 90;    // two 3-pixel borders
constexpr int kFrameHeightTwips = 435;  // title bar and borders

template <typename Box = QPlainTextEdit>
Box* TextBox(const QString& name, QWidget* parent) {
    auto* box = Named(new Box(parent), name);
    // Both scroll bars, as a source text is laid out line for line.
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setTabChangesFocus(true);
    return box;
}

QLabel* Label(int index, QWidget* buddy, QWidget* parent) {
    auto* label = Named(new QLabel(parent), ArrayName(QStringLiteral("lbl"), index));
    if (buddy) label->setBuddy(buddy);
    return label;
}

}  // namespace

FrmMain::FrmMain(QWidget* parent) : FrmMain(Setup{}, parent) {}

FrmMain::FrmMain(Setup setup, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      setup_(std::move(setup)) {
    if (setup_.programFolder.isEmpty()) setup_.programFolder = AppFolder();
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("Glyphveil"));

    BuildControls();
    SetUpBackgroundWork();
    BuildMenus();
    ApplyInterfaceFont(this);
    // A box lays out the line being edited again at every keystroke, and a
    // line may be a whole page long; without the shaping that only refines
    // scripts that don't need it that takes half the time.
    for (QPlainTextEdit* box : findChildren<QPlainTextEdit*>()) {
        QFont font = box->font();
        font.setStyleStrategy(QFont::PreferNoShaping);
        box->setFont(font);
    }
    CaptionControls();
    BindSettings();
    helpItem_->setEnabled(FindFile(HelpFilePath(setup_.programFolder)));
    FitWindowSize();
}

FrmMain::~FrmMain() = default;

void FrmMain::BuildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);

    // Left column: source, result (with the no-script frame over it), and the
    // button that shows that frame.
    sourceBox_ = TextBox<SourceBox>(QStringLiteral("Text1"), central);
    lblSource_ = Label(0, sourceBox_, central);
    auto* resultArea = new QWidget(central);
    resultBox_ = TextBox<ResultBox>(QStringLiteral("Text2"), resultArea);
    lblResult_ = Label(1, resultBox_, resultArea);
    noScriptFrame_ = new RFrame(QStringLiteral("NoScriptFrame"), resultArea);
    // Painted in full, so the frame hides the result it lies on.
    noScriptFrame_->setAutoFillBackground(true);
    noScriptBox_ = TextBox(QStringLiteral("txtNoScript"), noScriptFrame_);
    auto* frameLayout = new QVBoxLayout(noScriptFrame_);
    frameLayout->addWidget(noScriptBox_);
    noScriptFrame_->hide();
    auto* resultLayout = new QGridLayout(resultArea);
    resultLayout->setContentsMargins(0, 0, 0, 0);
    resultLayout->addWidget(lblResult_, 0, 0);
    resultLayout->addWidget(resultBox_, 1, 0);
    resultLayout->addWidget(noScriptFrame_, 0, 0, 2, 1);
    resultLayout->setRowStretch(1, 1);
    noScriptButton_ = Named(new QPushButton(central), QStringLiteral("CmdNoScript"));

    auto* left = new QVBoxLayout;
    left->addWidget(lblSource_);
    left->addWidget(sourceBox_, 1);
    left->addWidget(resultArea, 1);
    left->addWidget(noScriptButton_);

    // Right column: options, lists, commands.
    auto* right = new QVBoxLayout;
    QCheckBox** const checkBoxes[] = {&noConvertTagBox_, &convertInQuotesBox_, &insertBrBox_,
                                      &convertTwoByteBox_, &realTimeBox_};
    for (int i = 0; i < 5; ++i) {
        *checkBoxes[i] = Named(new QCheckBox(central), ArrayName(QStringLiteral("Check"), i));
        right->addWidget(*checkBoxes[i]);
    }
    numberFormList_ = Named(new QComboBox(central), QStringLiteral("CboCode"));
    outputTypeList_ = Named(new QComboBox(central), QStringLiteral("Combo"));
    // As wide as the longest entry, so that no choice shows cut; the window
    // grows where the captions of this language need it.
    for (QComboBox* list : {numberFormList_, outputTypeList_})
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lblCode_ = Label(4, numberFormList_, central);
    lblOutputType_ = Label(2, outputTypeList_, central);
    right->addSpacing(TwipsToPixels(60, this));
    right->addWidget(lblCode_);
    right->addWidget(numberFormList_);
    right->addWidget(lblOutputType_);
    right->addWidget(outputTypeList_);
    right->addStretch(1);
    QPushButton** const buttons[] = {&convertButton_, &clearButton_, &copyButton_, &previewButton_};
    for (int i = 0; i < 4; ++i) {
        *buttons[i] = Named(new QPushButton(central), ArrayName(QStringLiteral("Cmd"), i));
        right->addWidget(*buttons[i]);
    }
    auto* rightColumn = new QWidget(central);
    rightColumn->setLayout(right);
    right->setContentsMargins(0, 0, 0, 0);
    // As wide as its captions need; the boxes take the rest of the width.
    rightColumn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    statusLine_ = Label(3, nullptr, central);
    statusLine_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusLine_->setMinimumHeight(statusLine_->fontMetrics().height() + 4);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addWidget(rightColumn);
    auto* outer = new QVBoxLayout(central);
    outer->addLayout(columns, 1);
    outer->addWidget(statusLine_);

    // The state of a new window, before the settings are applied.
    convertInQuotesBox_->setEnabled(false);
    convertTwoByteBox_->setChecked(true);
    convertButton_->setEnabled(false);
    copyButton_->setEnabled(false);
    previewButton_->setEnabled(false);

    connect(sourceBox_, &QPlainTextEdit::textChanged, this, &FrmMain::OnSourceChanged);
    new FileDropTaker(sourceBox_, [this](const QStringList& paths) { OpenDroppedFiles(paths); });
    connect(resultBox_, &QPlainTextEdit::textChanged, this, &FrmMain::OnResultChanged);
    connect(noConvertTagBox_, &QCheckBox::toggled, this, &FrmMain::OnNoConvertTagToggled);
    connect(outputTypeList_, &QComboBox::currentIndexChanged, this, &FrmMain::OnOutputTypeChosen);
    connect(convertButton_, &QPushButton::clicked, this, &FrmMain::Convert);
    connect(clearButton_, &QPushButton::clicked, this, &FrmMain::Clear);
    connect(copyButton_, &QPushButton::clicked, this, &FrmMain::Copy);
    connect(previewButton_, &QPushButton::clicked, this, &FrmMain::Preview);
    connect(noScriptButton_, &QPushButton::clicked, this, &FrmMain::ToggleNoScriptFrame);
}

void FrmMain::CaptionControls() {
    SetCaptions(this, {
                          {QStringLiteral("lbl(0)"), 151},
                          {QStringLiteral("lbl(1)"), 152},
                          {QStringLiteral("lbl(2)"), 153},
                          {QStringLiteral("lbl(3)"), 154},
                          {QStringLiteral("lbl(4)"), 155},
                          {QStringLiteral("Check(0)"), 161},
                          {QStringLiteral("Check(1)"), 162},
                          {QStringLiteral("Check(2)"), 163},
                          {QStringLiteral("Check(3)"), 164},
                          {QStringLiteral("Check(4)"), 165},
                          {QStringLiteral("Cmd(0)"), 191},
                          {QStringLiteral("Cmd(1)"), 192},
                          {QStringLiteral("Cmd(2)"), 193},
                          {QStringLiteral("Cmd(3)"), 194},
                          {QStringLiteral("CmdNoScript"), 195},
                          {QStringLiteral("NoScriptFrame"), 195},
                          // Menus.
                          {QStringLiteral("MFile"), 120},
                          {QStringLiteral("CFile(0)"), 121},
                          {QStringLiteral("CFile(2)"), 122},
                          {QStringLiteral("CFile(3)"), 123},
                          {QStringLiteral("CFile(5)"), 124},
                          {QStringLiteral("CFile(6)"), 125},
                          {QStringLiteral("CFile(7)"), 126},
                          {QStringLiteral("CFile(10)"), 128},
                          {QStringLiteral("MEdit"), 130},
                          {QStringLiteral("CEdit(0)"), 131},
                          {QStringLiteral("CEdit(1)"), 132},
                          {QStringLiteral("CEdit(2)"), 133},
                          {QStringLiteral("CEdit(4)"), 134},
                          {QStringLiteral("MHtml"), 200},
                          {QStringLiteral("MHtmlSub(0)"), 201},
                          {QStringLiteral("MHtmlSub(1)"), 202},
                          {QStringLiteral("MHtmlSub(3)"), 229},
                          {QStringLiteral("MConfig"), 230},
                          {QStringLiteral("MConfigSub(0)"), 231},
                          {QStringLiteral("Mhelp"), 140},
                          {QStringLiteral("CHelp(0)"), 141},
                          {QStringLiteral("CHelp(3)"), 142},
                      });
    // The frame opens from its button, which holds the access key; the
    // frame's title keeps none, or one key would lead to both.
    noScriptFrame_->setTitle(noScriptFrame_->title()
                                 .remove(QRegularExpression(QStringLiteral("\\(&\\w\\)")))
                                 .remove(u'&'));
    FillList(numberFormList_, 171, 174);
    FillOutputTypeList(outputTypeList_, 181);
    // A new window shows no choice until the settings give one.
    numberFormList_->setCurrentIndex(-1);
    outputTypeList_->setCurrentIndex(-1);
}

void FrmMain::BindSettings() {
    constexpr auto reader = SettingReader::MainWindow;
    settings_.BindCheck(noConvertTagBox_, SettingKey::NoConvertHTMLTag, reader);
    settings_.BindCheck(convertInQuotesBox_, SettingKey::ConvertINQuotes, reader);
    settings_.BindCheck(insertBrBox_, SettingKey::InsertBRTag, reader);
    settings_.BindCheck(convertTwoByteBox_, SettingKey::ConvertTwoByteWord, reader);
    settings_.BindOutputType(outputTypeList_, SettingKey::EncodeType, reader);
    settings_.BindIndex(numberFormList_, SettingKey::UseHexCode, reader);
    settings_.BindCheck(realTimeBox_, SettingKey::RealTimeEncoding, reader);
    settings_.BindCheckMark(autoConvertItem_, SettingKey::MakeTagAutoEncoding, reader);
    settings_.Load();
    // The output-type rule runs even when the stored type is the one shown.
    OnOutputTypeChosen(outputTypeList_->currentIndex());
}

void FrmMain::FitWindowSize() {
    // The laid-out size, grown where this desktop's fonts need more room so
    // that nothing is clipped; fixed, as a window with a single border is. The
    // style's polish comes first: it can change the controls' metrics.
    ensurePolished();
    for (QWidget* child : findChildren<QWidget*>()) child->ensurePolished();
    const QSize design =
        TwipsSize(kOuterWidthTwips - kFrameWidthTwips, kOuterHeightTwips - kFrameHeightTwips, this);
    setFixedSize(design.expandedTo(minimumSizeHint()));
}

void FrmMain::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) settings_.Save();
}

}  // namespace glyphveil
