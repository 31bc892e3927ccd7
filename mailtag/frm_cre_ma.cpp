// SPDX-License-Identifier: MIT
#include "mailtag/frm_cre_ma.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "controls/browse_for_folders.h"
#include "engine/engine_options.h"
#include "controls/form_setup.h"
#include "controls/preview_page.h"
#include "controls/rframe.h"
#include "controls/text_box.h"
#include "frame/background_task.h"
#include "frame/localised_text.h"
#include "frame/output_types.h"
#include "frame/paths.h"
#include "frame/text_file.h"
#include "frame/u16_text.h"
#include "mailtag/tag_wizard_samples.h"
#include "platform/core/clipboard.h"
#include "platform/gui/message_boxes.h"
#include "platform/gui/services.h"

namespace glyphveil {
namespace {

// The dialog's minimum size in twips, turned into pixels for this window's screen when the
// constructor calls setMinimumSize; the button width is the minimum for each of the three wizard
// buttons.
constexpr int kWidthTwips = 5535;
constexpr int kHeightTwips = 3705;
constexpr int kButtonWidthTwips = 1215;

// Heading and instruction of page p are texts kFirstPageText + 2p and the one
// after; the result page's instruction is the completion message, set when
// the tag is made.
constexpr int kFirstPageText = 951;
// The Combo's items for the output types 0 to 4, then each one's
// explanation; reveal on gesture (the last item) has texts 823 and 824.
constexpr int kFirstEncodeType = 970;
// Explanations follow the list items in the same order, so output type t explains itself with text
// 975 + t; type 2, for instance, takes text 977.
constexpr int kFirstEncodeTypeExplanation = 975;

// Reveal on gesture is checked first because its texts lie outside the run; any other type outside
// 0 to kEncodeScriptMixed, such as the -1 of an empty selection, gets an empty explanation.
QString EncodeTypeExplanation(int type) {
    if (type == kEncodeReveal) return LoadText(824);
    return type >= 0 && type <= kEncodeScriptMixed ? LoadText(kFirstEncodeTypeExplanation + type)
                                                   : QString();
}
// Texts 980, 981 and 982 caption the three link style options, in the order of LinkStyle's values
// as the style page casts them.
constexpr int kFirstStyleOption = 980;

// Labels show CR LF as one line break.
QString LabelText(QString text) {
    // Only the CR LF pair is replaced; a lone CR or LF stays as it is.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Plain text, so any angle brackets in a localised text show as typed instead of being read as
// markup.
QLabel* WrappedLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(LabelText(text), parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Tab moves the focus on instead of typing a tab into the box.
QPlainTextEdit* TextBox(const QString& name, QWidget* parent) {
    auto* box = Named(new QPlainTextEdit(parent), name);
    // Both scroll bars: lines are not wrapped.
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setTabChangesFocus(true);
    return box;
}

// With auto-default off, no button takes the default when it gets the focus, so Enter stays with
// the Next button set as default in BuildPages.
QPushButton* Button(const QString& caption, const QString& name, QWidget* parent) {
    auto* button = Named(new QPushButton(caption, parent), name);
    // Enter always means Next, whichever button has the focus.
    button->setAutoDefault(false);
    return button;
}

// The status line when no browser took the preview.
constexpr int kNoPreview = 198;
// Tags around texts up to this long are made within a frame's time.
constexpr qsizetype kCreateAtOnceUpTo = 16 * 1024;

}  // namespace

// Delegates with an empty Setup: no default folder and no random maker.
FrmCreMA::FrmCreMA(QWidget* owner) : FrmCreMA(Setup{}, owner) {}

// The order matters: BuildPages must run before the font is applied, the style picture is drawn
// and the settings are bound, since each of these needs widgets it creates.
FrmCreMA::FrmCreMA(Setup setup, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      setup_(std::move(setup)) {
    setObjectName(QStringLiteral("FrmCreMA"));
    setWindowTitle(TagWizardTitle());
    creator_ = new BackgroundTask(this);
    BuildPages();
    ApplyInterfaceFont(this);
    // The pictures are drawn in the interface font, so after it is applied.
    for (int i = 0; i < 3; ++i)
        if (opt03_[i]->isChecked())
            img03_->setPixmap(LinkStyleSample(static_cast<LinkStyle>(i), font()));

    // Binding needs the combo box built; Load then selects the stored output type, which fires the
    // index change and fills the explanation label.
    settings_.BindOutputType(combo_, SettingKey::EncodeType, SettingReader::MailTagWizard);
    settings_.Load();

    setMinimumSize(TwipsSize(kWidthTwips, kHeightTwips, this));
    ShowPage(kWelcomePage);
}

FrmCreMA::~FrmCreMA() = default;

// Page p of the stack is wizard page p, so ShowPage can pass its index straight to the stack; page
// 3, for instance, gets heading text 957 and instruction 958.
void FrmCreMA::BuildPages() {
    pages_ = new QStackedWidget(this);
    for (int p = 0; p < kWizardPageCount; ++p) {
        auto* page = Named(new QWidget(pages_), ArrayName(QStringLiteral("PicFrame"), p));
        auto* column = new QVBoxLayout(page);
        auto* heading = Named(new QLabel(LoadText(kFirstPageText + 2 * p), page),
                              ArrayName(QStringLiteral("LblHeading"), p));
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        column->addWidget(heading);
        QLabel* instruction = WrappedLabel(LoadText(kFirstPageText + 2 * p + 1), page);
        // The result page's instruction is kept in lbl17_ and rewritten with the save, copy or
        // completion message once the tag exists.
        instruction->setObjectName(p == kResultPage ? QStringLiteral("Lbl(17)")
                                                    : ArrayName(QStringLiteral("LblGuide"), p));
        column->addWidget(instruction);
        QWidget* inputs = nullptr;
        switch (p) {
            case kOutputPage:
                inputs = BuildOutputPage();
                break;
            case kAddressPage:
                inputs = BuildAddressPage();
                break;
            case kEncodeTypePage:
                inputs = BuildEncodeTypePage();
                break;
            case kStylePage:
                inputs = BuildStylePage();
                break;
            case kLinkTextPage:
                inputs = BuildLinkTextPage();
                break;
            case kResultPage:
                inputs = BuildResultPage();
                lbl17_ = instruction;
                break;
            default:
                break;
        }
        if (inputs) {
            // The page builders return widgets made without this page as parent; they are moved
            // under it here so the page owns them.
            inputs->setParent(page);
            column->addWidget(inputs, 1);
        } else {
            // Pages with no inputs of their own still keep heading and instruction at the top.
            column->addStretch(1);
        }
        if (p == kWelcomePage) {
            // The welcome page alone stands on white.
            page->setAutoFillBackground(true);
            QPalette white = page->palette();
            white.setColor(QPalette::Window, Qt::white);
            page->setPalette(white);
        }
        pages_->addWidget(page);
    }

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    // Back, Next and Cancel use texts 983, 984 and 81; Cancel only asks the window to close, so
    // every way out passes through closeEvent and MayClose.
    cmd_[0] = Button(LoadText(983), ArrayName(QStringLiteral("Cmd"), 0), this);
    cmd_[1] = Button(LoadText(984), ArrayName(QStringLiteral("Cmd"), 1), this);
    cmd_[2] = Button(LoadText(81), ArrayName(QStringLiteral("Cmd"), 2), this);
    cmd_[1]->setDefault(true);
    for (QPushButton* button : cmd_)
        button->setMinimumWidth(TwipsToPixels(kButtonWidthTwips, this));
    // Back starts disabled on the welcome page; Next enables it when the welcome page is left.
    cmd_[0]->setEnabled(false);
    connect(cmd_[0], &QPushButton::clicked, this, &FrmCreMA::Back);
    connect(cmd_[1], &QPushButton::clicked, this, &FrmCreMA::Next);
    connect(cmd_[2], &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : cmd_) buttons->addWidget(button);
    auto* form = new QVBoxLayout(this);
    // 120 twips of room below the button row and on each side of it; the pages reach the window's
    // edges.
    form->setContentsMargins(0, 0, 0, TwipsToPixels(120, this));
    form->addWidget(pages_, 1);
    form->addWidget(line);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(TwipsToPixels(120, this), 0, TwipsToPixels(120, this), 0);
    buttonRow->addLayout(buttons);
    form->addLayout(buttonRow);
}

// Show and save are radio buttons with ids 0 and 1, show checked; the folder and file name frame
// follows the save option's checked state, so it starts hidden.
QWidget* FrmCreMA::BuildOutputPage() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(box);
    opt01_[0] = Named(new QRadioButton(LoadText(986), box), ArrayName(QStringLiteral("Opt01"), 0));
    opt01_[1] = Named(new QRadioButton(LoadText(987), box), ArrayName(QStringLiteral("Opt01"), 1));
    group->addButton(opt01_[0], 0);
    group->addButton(opt01_[1], 1);
    opt01_[0]->setChecked(true);
    column->addWidget(opt01_[0]);
    column->addWidget(opt01_[1]);

    frame0_ = new RFrame(ArrayName(QStringLiteral("Frame"), 0), box);
    frame0_->SetCaption(QString());
    auto* grid = new QGridLayout(frame0_);
    txtFolder_ = Named(new QLineEdit(frame0_), ArrayName(QStringLiteral("Txt"), 0));
    txtFileName_ = Named(new QLineEdit(frame0_), ArrayName(QStringLiteral("Txt"), 1));
    auto* browse = Button(LoadText(988), QStringLiteral("Cmd01"), frame0_);
    auto* folderLabel = new QLabel(LoadText(989), frame0_);
    folderLabel->setBuddy(txtFolder_);
    auto* nameLabel = new QLabel(LoadText(990), frame0_);
    nameLabel->setBuddy(txtFileName_);
    grid->addWidget(folderLabel, 0, 0);
    grid->addWidget(txtFolder_, 0, 1);
    grid->addWidget(browse, 0, 2);
    grid->addWidget(nameLabel, 1, 0);
    grid->addWidget(txtFileName_, 1, 1, 1, 2);
    frame0_->hide();
    column->addWidget(frame0_);
    column->addStretch(1);

    // toggled fires on both check and uncheck, so the frame appears with save and disappears again
    // with show.
    connect(opt01_[1], &QRadioButton::toggled, frame0_, &QWidget::setVisible);
    connect(browse, &QPushButton::clicked, this, &FrmCreMA::BrowseDestination);
    return box;
}

QWidget* FrmCreMA::BuildAddressPage() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    txt02_ = Named(new QLineEdit(box), QStringLiteral("Txt02"));
    column->addWidget(txt02_);
    column->addStretch(1);
    return box;
}

QWidget* FrmCreMA::BuildEncodeTypePage() {
    // Built without a parent; BuildPages places it on the page.
    auto* frame = new RFrame(ArrayName(QStringLiteral("Frame"), 1), nullptr);
    frame->SetCaption(QString());
    auto* column = new QVBoxLayout(frame);
    combo_ = Named(new QComboBox(frame), QStringLiteral("Combo"));
    FillOutputTypeList(combo_, kFirstEncodeType);
    lbl21_ = Named(WrappedLabel(QString(), frame), ArrayName(QStringLiteral("Lbl"), 21));
    lbl21_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(combo_);
    column->addWidget(lbl21_, 1);
    // The explanation follows every change of selection; the index is mapped to its output type
    // first, because the list's order is given by FillOutputTypeList and not by the type numbers.
    connect(combo_, &QComboBox::currentIndexChanged, this, [this](int index) {
        lbl21_->setText(LabelText(EncodeTypeExplanation(OutputTypeOfListIndex(index))));
    });
    // Starting from -1 makes any stored choice a change, even the first item, so the explanation
    // is filled in.
    combo_->setCurrentIndex(-1);  // the stored type is chosen next, which shows its text
    return frame;
}

// The three options carry ids 0 to 2, cast straight to LinkStyle for the picture; the label is 319
// by 39 inside a one-pixel border on each side.
QWidget* FrmCreMA::BuildStylePage() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < 3; ++i) {
        opt03_[i] = Named(new QRadioButton(LoadText(kFirstStyleOption + i), box),
                          ArrayName(QStringLiteral("Opt03"), i));
        group->addButton(opt03_[i], i);
        column->addWidget(opt03_[i]);
    }
    img03_ = Named(new QLabel(box), QStringLiteral("Img03"));
    img03_->setFrameShape(QFrame::Box);  // a single border
    img03_->setFixedSize(319 + 2, 39 + 2);
    column->addWidget(img03_);
    column->addStretch(1);
    // Checked before the connection below exists, so no picture is drawn here; the constructor
    // draws it once the interface font is set.
    opt03_[0]->setChecked(true);
    // idToggled fires for the option turned off as well as the one turned on; only the latter
    // redraws.
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) img03_->setPixmap(LinkStyleSample(static_cast<LinkStyle>(id), font()));
    });
    return box;
}

QWidget* FrmCreMA::BuildLinkTextPage() {
    // The text box is the whole page's input area, reparented by BuildPages.
    txt04_ = TextBox(QStringLiteral("Txt04"), nullptr);
    return txt04_;
}

QWidget* FrmCreMA::BuildResultPage() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    txt07_ = TextBox(QStringLiteral("Txt07"), box);
    // What the box shows is what was converted and, when saved, what the
    // file holds ("below is the file's content"): it can be selected and
    // copied, not changed.
    txt07_->setReadOnly(true);
    txt07_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // lbl18_ is the result page's status line for copying and previewing, separate from the
    // instruction in lbl17_.
    lbl18_ = Named(new QLabel(box), ArrayName(QStringLiteral("Lbl"), 18));
    auto* copy = Button(LoadText(991), ArrayName(QStringLiteral("Cmd07"), 0), box);
    auto* preview = Button(LoadText(992), ArrayName(QStringLiteral("Cmd07"), 1), box);
    // The status line has a row of its own: the window is narrow.
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(copy);
    bottom->addWidget(preview);
    column->addWidget(txt07_, 1);
    column->addWidget(lbl18_);
    column->addLayout(bottom);
    connect(copy, &QPushButton::clicked, this, &FrmCreMA::Copy);
    connect(preview, &QPushButton::clicked, this, &FrmCreMA::Preview);
    return box;
}

// The index is stored before the page changes, so Next and Back always act on the page the user
// sees.
void FrmCreMA::ShowPage(int page) {
    pageIndex_ = page;
    pages_->setCurrentIndex(page);
    FocusFirstField(page);
}

// Option pages focus whichever option is checked; other pages focus Next, or nothing while it is
// disabled, as during creation.
void FrmCreMA::FocusFirstField(int page) {
    QWidget* first = nullptr;
    switch (page) {
        case kOutputPage:
            first = opt01_[0]->isChecked() ? opt01_[0] : opt01_[1];
            break;
        case kAddressPage:
            first = txt02_;
            break;
        case kEncodeTypePage:
            first = combo_;
            break;
        case kStylePage:
            for (QRadioButton* option : opt03_)
                if (option->isChecked()) first = option;
            break;
        case kLinkTextPage:
            first = txt04_;
            break;
        case kResultPage:
            first = txt07_;
            break;
        default:
            first = cmd_[1]->isEnabled() ? cmd_[1] : nullptr;
            break;
    }
    if (first) first->setFocus(Qt::OtherFocusReason);
}

// Anything but the second or third option, including none checked, gives the address style.
LinkStyle FrmCreMA::ChosenStyle() const {
    if (opt03_[1]->isChecked()) return LinkStyle::TextWithoutTags;
    if (opt03_[2]->isChecked()) return LinkStyle::TextWithTags;
    return LinkStyle::Address;
}

// A snapshot of every field at once; page checks, page order and conversion all work from it
// rather than from the widgets.
WizardChoices FrmCreMA::Choices() const {
    WizardChoices choices;
    choices.saveToFile = opt01_[1]->isChecked();
    choices.folder = txtFolder_->text();
    choices.fileName = txtFileName_->text();
    choices.address = txt02_->text();
    choices.encodeType = SelectedOutputType(combo_);
    choices.style = ChosenStyle();
    choices.linkText = BoxText(txt04_);
    return choices;
}

// Warnings always keep the page; a question lets it go only on Yes.
bool FrmCreMA::Accepts(PageProblem problem) {
    if (problem == PageProblem::None) return true;
    MessageBoxes& messages = *CurrentServices().messages;
    if (ProblemIsQuestion(problem))
        return messages.Show(this, ProblemText(problem), MsgIcon::Question, MsgButtons::YesNo,
                             TagWizardTitle()) == MsgAnswer::Yes;
    messages.Show(this, ProblemText(problem), MsgIcon::Warning, MsgButtons::Ok, TagWizardTitle());
    return false;
}

// On the result page Next is the finish button and closes; on other pages from the creating page
// on, and while a tag is being made, it does nothing.
void FrmCreMA::Next() {
    if (creating_) return;
    if (pageIndex_ == kResultPage) {
        close();
        return;
    }
    if (pageIndex_ >= kCreatingPage) return;
    const int page = pageIndex_;
    // The address check is built the first time the address page is left and reused on every later
    // visit.
    if (page == kAddressPage && !isAddress_) isAddress_ = MailAddressDetector();
    const WizardChoices choices = Choices();
    const PageProblem problem = CheckPage(page, choices, isAddress_);
    if (!Accepts(problem)) {
        // The page stays; the field at fault takes the focus again.
        if (problem == PageProblem::NoFolder)
            txtFolder_->setFocus(Qt::OtherFocusReason);
        else if (problem == PageProblem::NoFileName)
            txtFileName_->setFocus(Qt::OtherFocusReason);
        else
            FocusFirstField(page);
        return;
    }
    // Leaving the welcome page opens the way back; Back undoes this from the output page.
    if (page == kWelcomePage) cmd_[0]->setEnabled(true);
    // The ready page does not move on: Create converts and shows the result page itself.
    if (page == kReadyPage) {
        Create();
        return;
    }
    // PageAfter chooses the next page from the choices, so a page need not follow the one before
    // it in the stack.
    ShowPage(PageAfter(page, choices));
}

// From the result page Back works only after a failed save; otherwise it does nothing on the
// welcome page or from the creating page on.
void FrmCreMA::Back() {
    if (pageIndex_ == kResultPage && outcome_.saveFailed) {
        BackFromResult();
        return;
    }
    if (pageIndex_ <= kWelcomePage || pageIndex_ >= kCreatingPage) return;
    const int page = pageIndex_;
    if (page == kOutputPage) cmd_[0]->setEnabled(false);
    ShowPage(PageBefore(page, Choices()));
}

// creating_ keeps Next and closing out while the tag is made; repaint shows the creating page
// before a conversion on this thread holds the event loop.
void FrmCreMA::Create() {
    creating_ = true;
    for (QPushButton* button : cmd_) button->setEnabled(false);
    ShowPage(kCreatingPage);
    // Painted before the work starts.
    repaint();

    // A tag around a short text is made at once; around a long one (a text
    // of megabytes pasted into the text page) on a worker, so that the
    // wizard keeps answering meanwhile. A wizard closed before the tag is
    // made drops it: nothing is shown or saved any more.
    const WizardChoices choices = Choices();
    // A new attempt starts with no copy or save recorded and an empty status line.
    outcome_ = {};
    lbl18_->clear();
    // The sizes are counted in UTF-16 units: an address of 40 and a text of 16,344 make 16,384 and
    // are converted at once, one unit more goes to the worker.
    if (choices.address.size() + choices.linkText.size() <= kCreateAtOnceUpTo) {
        Created(choices, ConvertWizardTag(choices, setup_.randomSource));
        return;
    }
    // The random source is made on this thread and shared with the worker, whose maker hands back
    // that same object; it is null when Setup gave no maker.
    const std::shared_ptr<RandomSource> random =
        setup_.randomSource ? setup_.randomSource() : nullptr;
    creator_->Run(
        [choices, random] { return ConvertWizardTag(choices, [random] { return random; }); },
        [this, choices](const QString& tag) {
            if (!closeAllowed_) Created(choices, tag);
        });
}

// What is saved is read back from the result box, so file and box hold the same text.
void FrmCreMA::Created(const WizardChoices& choices, const QString& tag) {
    txt07_->setPlainText(tag);
    if (choices.saveToFile)
        SaveResult(BoxText(txt07_));
    else
        lbl17_->setText(LabelText(ShownMessage()));

    creating_ = false;
    // Next now reads text 985 and closes the wizard from the result page.
    cmd_[1]->setText(LoadText(985));
    cmd_[1]->setEnabled(true);
    // A tag that could not be saved where asked may go elsewhere: the way
    // back to the output page and out of the wizard stays open.
    cmd_[0]->setEnabled(outcome_.saveFailed);
    cmd_[2]->setEnabled(outcome_.saveFailed);
    ShowPage(kResultPage);
}

// Next gets its text 984 back, since from the ready page it creates again; Back and Cancel keep
// the enabled state the failed save gave them.
void FrmCreMA::BackFromResult() {
    // The tag is made again on the way forward; until then there is none,
    // so closing asks whether to abandon, as before it was made.
    outcome_ = {};
    txt07_->clear();
    lbl18_->clear();
    cmd_[1]->setText(LoadText(984));
    ShowPage(kReadyPage);
}

// isSymLink also catches a link whose target is missing, which exists reports as absent, so such a
// link is not replaced without asking.
void FrmCreMA::SaveResult(const QString& text) {
    const QString path = WizardSavePath(txtFolder_->text(), txtFileName_->text());
    const QFileInfo existing(path);
    if (existing.exists() || existing.isSymLink()) {
        const MsgAnswer answer = CurrentServices().messages->Show(
            this, ReplaceQuestion(path), MsgIcon::Question, MsgButtons::YesNo, TagWizardTitle());
        // Declining leaves outcome_ as Create reset it, so no failed save is recorded and Back and
        // Cancel stay disabled.
        if (answer != MsgAnswer::Yes) {
            lbl17_->setText(LabelText(NotReplacedMessage(path)));
            return;
        }
    }
    QString error;
    // Saved as UTF-8; a failure's message, as WriteTextFile gives it, goes into the instruction
    // line.
    outcome_.saved = WriteTextFile(path, U16View(text), TextEncoding::Utf8, &error);
    outcome_.saveFailed = !outcome_.saved;
    lbl17_->setText(LabelText(outcome_.saved ? SavedMessage(path) : SaveFailedMessage(error)));
}

// The clipboard is cleared first, so a failed copy does not leave an older text there.
void FrmCreMA::Copy() {
    Clipboard& clipboard = *CurrentServices().clipboard;
    clipboard.Clear();
    // A failed copy leaves the flag as it was: a copy made before still holds.
    if (clipboard.SetText(BoxText(txt07_))) {
        outcome_.copied = true;
        lbl18_->setText(CopiedMessage());
    } else {
        lbl18_->clear();
    }
}

// ShowPreviewPage reports whether a browser took the page; only its failure is reported here.
void FrmCreMA::Preview() {
    // Without a browser to take the page nothing would appear at all; say so.
    if (!ShowPreviewPage(BoxText(txt07_))) lbl18_->setText(LoadText(kNoPreview));
}

namespace {
// The folder last picked in any wizard of this run.
QString& LastPickedFolder() {
    // A function-local static, shared by every wizard in the process and empty until a folder is
    // picked.
    static QString folder;
    return folder;
}
}  // namespace

// WizardPickerStart chooses among the typed folder, the last picked one and Setup's default; a
// cancelled picker returns empty and changes nothing.
void FrmCreMA::BrowseDestination() {
    const QString start =
        WizardPickerStart(txtFolder_->text(), LastPickedFolder(), setup_.defaultFolder);
    const QString folder = BrowseFolder(this, LoadText(993), start, 1);
    if (folder.isEmpty()) return;
    LastPickedFolder() = folder;
    txtFolder_->setText(folder);
}

// While a tag is being made the window never closes; otherwise CloseQuestion decides whether to
// ask, and CloseOutcome turns the facts and the answer into stay, close, or close and store the
// chosen output type.
bool FrmCreMA::MayClose() {
    if (creating_) return false;
    const bool resultEmpty = txt07_->document()->isEmpty();
    const bool copied = outcome_.copied;
    const QString question = CloseQuestion(resultEmpty, copied, outcome_.saved);
    bool yes = false;
    if (!question.isEmpty())
        yes = CurrentServices().messages->Show(this, question, MsgIcon::Question, MsgButtons::YesNo,
                                               TagWizardTitle()) == MsgAnswer::Yes;
    switch (CloseOutcome(resultEmpty, copied, outcome_.saved, yes)) {
        case CloseAction::Stay:
            return false;
        case CloseAction::CloseAndRemember:
            settings_.Save();
            return true;
        case CloseAction::Close:
            return true;
    }
    // Reached only for a value outside the three handled actions, which keeps the window open.
    return false;
}

// closeAllowed_ is set once the checks pass, so a later close event goes straight through without
// asking again.
void FrmCreMA::closeEvent(QCloseEvent* event) {
    if (!closeAllowed_) {
        if (!MayClose()) {
            event->ignore();
            return;
        }
        closeAllowed_ = true;
    }
    // Hides the dialog and ends exec(); the steps above ran once already.
    QDialog::closeEvent(event);
}

// Once closing is allowed, Esc ends the dialog as QDialog does; before that it acts only where the
// Cancel button is enabled, and through close so the same checks run.
void FrmCreMA::reject() {
    if (closeAllowed_) {
        QDialog::reject();
        return;
    }
    if (cmd_[2]->isEnabled()) close();
}

// Shows that come from the window system, such as restoring a minimised window, keep the position
// the user left.
void FrmCreMA::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    // Centred on the screen, not on the window that opened it.
    if (const QScreen* screen = this->screen()) {
        // The frame geometry is used so that the whole window, title bar included, is centred on
        // the screen's available area.
        QRect area = frameGeometry();
        area.moveCenter(screen->availableGeometry().center());
        move(area.topLeft());
    }
}

}  // namespace glyphveil
