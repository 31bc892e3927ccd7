// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <functional>
#include <memory>

namespace glyphveil {

class RandomSource;

// What the mail-send tag wizard does, apart from its widgets: which page
// follows which, what each page refuses, how the tag is built and converted,
// where it is saved and what closing asks. FrmCreMA only shows it.

// The wizard's pages, in order.
enum WizardPage {
    kWelcomePage = 0,
    kOutputPage = 1,  // show the tag, or also save it to a file
    kAddressPage = 2,
    kEncodeTypePage = 3,
    kStylePage = 4,
    kLinkTextPage = 5,
    kReadyPage = 6,
    kCreatingPage = 7,
    kResultPage = 8,
};
inline constexpr int kWizardPageCount = 9;

// What the link shows (the options Opt03(0) to Opt03(2)).
enum class LinkStyle {
    Address = 0,      // the destination address
    TextWithoutTags,  // the user's text, shown literally
    TextWithTags,     // the user's text as HTML
};

// Everything the user chose, as the pages hold it.
struct WizardChoices {
    bool saveToFile = false;  // Opt01(1)
    QString folder;           // Txt(0)
    QString fileName;         // Txt(1)
    QString address;          // Txt02
    int encodeType = 2;       // Combo index: the engine's output type 0..4
    LinkStyle style = LinkStyle::Address;
    QString linkText;  // Txt04, lines separated by CR LF
};

// The wizard's title, which every message box carries too.
QString TagWizardTitle();

// The page Next leads to from page (0..6) once that page's check has passed:
// the link-text page is skipped when the link shows the address.
int PageAfter(int page, const WizardChoices& choices);
// The page Back leads to from page (1..6), skipping the link-text page the
// same way.
int PageBefore(int page, const WizardChoices& choices);

// What leaving a page with Next runs into.
enum class PageProblem {
    None,
    NoFolder,    // save chosen, no destination folder
    NoFileName,  // save chosen, no file name
    NoAddress,
    NotAnAddress,  // the detector found no address: a question, Yes goes on
    NoLinkText,    // a text to show was chosen but none was typed
};
// Detects mail addresses in a text; true when it found one.
using AddressCheck = std::function<bool(const QString& text)>;
// The first problem of page for Next; None for pages without a check.
PageProblem CheckPage(int page, const WizardChoices& choices, const AddressCheck& isAddress);
// The message for a problem ("" for None).
QString ProblemText(PageProblem problem);
// True when the problem's box is a Yes/No question rather than a warning.
bool ProblemIsQuestion(PageProblem problem);
// The program's own detector (cSearchMA): one object for the checker's life.
AddressCheck MailAddressDetector();

// The opening tag, <a href="mailto:ADDRESS">, and the converted result for
// the choices, made on a fresh engine with tags kept readable, quoted values
// converted and line breaks written as br tags. random makes the engine's
// random source; empty (or returning null) seeds it from the clock.
QString OpeningMailTag(const QString& address);
using WizardRandomMaker = std::function<std::shared_ptr<RandomSource>()>;
QString ConvertWizardTag(const WizardChoices& choices, const WizardRandomMaker& random = {});

// The file the tag is saved to: the folder, a '/' unless it ends in one, and
// the file name exactly as typed (no extension added).
QString WizardSavePath(const QString& folder, const QString& fileName);

// What became of the tag the result page shows. Flags of their own: the
// page's status line also reports a preview that found no browser, so its
// text can't tell whether the tag was copied.
struct WizardOutcome {
    bool copied = false;      // put on the clipboard since it was made
    bool saved = false;       // written to the file the user chose
    bool saveFailed = false;  // saving was asked for and failed: Back and Cancel
                              // stay open so another folder or name can be tried
};

// What closing the window does.
enum class CloseAction {
    Close,             // close, nothing stored (no tag made yet, user agreed)
    CloseAndRemember,  // close and store the output type as the default
    Stay,
};
// The question closing asks first, or "" when it asks nothing: no tag yet
// (resultEmpty) asks whether to abandon; a tag neither copied nor saved asks
// whether to quit without copying.
QString CloseQuestion(bool resultEmpty, bool copied, bool saved);
// The outcome once the question (if any) was answered (yes: the answer).
CloseAction CloseOutcome(bool resultEmpty, bool copied, bool saved, bool yes);

// The folder the folder picker opens on: the one typed in the box when it
// exists, else the last one picked, else fallback (the user's documents
// folder or home when empty); never the program's own folder, where a user's
// tags don't belong.
QString WizardPickerStart(const QString& typed, const QString& lastPicked, const QString& fallback);

// The completion message on the result page.
QString ShownMessage();                           // not saved
QString SavedMessage(const QString& path);        // saved to path
QString SaveFailedMessage(const QString& why);    // not saved: why
QString NotReplacedMessage(const QString& path);  // the user kept an existing file
// The question before an existing file is replaced.
QString ReplaceQuestion(const QString& path);
// The status line after a copy.
QString CopiedMessage();

}  // namespace glyphveil
