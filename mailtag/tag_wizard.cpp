// SPDX-License-Identifier: MIT
#include "mailtag/tag_wizard.h"

#include <QFileInfo>

#include "controls/browse_for_folders.h"
#include "engine/random_source.h"
#include "engine/tessaron_core.h"
#include "frame/localised_text.h"
#include "frame/u16_text.h"
#include "mailtag/mail_tag.h"
#include "riskcheck/detect/search_ma.h"
#include "riskcheck/fix/reveal_text.h"

namespace glyphveil {
namespace {

QString Convert(TessaronCore& core, const QString& text) {
    // The wizard never adds a text for browsers without scripts (a reveal
    // link gets the string table's).
    return FromU16(ConvertWithOutputType(core, U16View(text)));
}

}  // namespace

QString TagWizardTitle() { return LoadText(950); }

int PageAfter(int page, const WizardChoices& choices) {
    if (page == kStylePage && choices.style == LinkStyle::Address) return kReadyPage;
    return page + 1;
}

int PageBefore(int page, const WizardChoices& choices) {
    if (page == kReadyPage && choices.style == LinkStyle::Address) return kStylePage;
    return page - 1;
}

PageProblem CheckPage(int page, const WizardChoices& choices, const AddressCheck& isAddress) {
    switch (page) {
        case kOutputPage:
            if (!choices.saveToFile) return PageProblem::None;
            if (choices.folder.isEmpty()) return PageProblem::NoFolder;
            if (choices.fileName.isEmpty()) return PageProblem::NoFileName;
            return PageProblem::None;
        case kAddressPage:
            if (choices.address.isEmpty()) return PageProblem::NoAddress;
            if (!isAddress(choices.address)) return PageProblem::NotAnAddress;
            return PageProblem::None;
        case kLinkTextPage:
            if (choices.style != LinkStyle::Address && choices.linkText.isEmpty())
                return PageProblem::NoLinkText;
            return PageProblem::None;
        default:
            return PageProblem::None;
    }
}

QString ProblemText(PageProblem problem) {
    switch (problem) {
        case PageProblem::None:
            return {};
        case PageProblem::NoFolder:
            return LoadText(994);
        case PageProblem::NoFileName:
            return LoadText(995);
        case PageProblem::NoAddress:
            return LoadText(996);
        case PageProblem::NotAnAddress:
            return LoadText(997);
        case PageProblem::NoLinkText:
            return LoadText(998);
    }
    return {};
}

bool ProblemIsQuestion(PageProblem problem) { return problem == PageProblem::NotAnAddress; }

AddressCheck MailAddressDetector() {
    auto detector = std::make_shared<cSearchMA>();
    return [detector](const QString& text) {
        QString found;
        detector->SearchMailAddress(text, found);
        return !found.isEmpty();
    };
}

namespace {

// The text as HTML shows it: '&', '<' and '>' as references.
QString AsHtmlText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'>')
            out += QStringLiteral("&gt;");
        else
            out += c;
    }
    return out;
}

}  // namespace

QString OpeningMailTag(const QString& address) {
    QString tag = MakeMailTag(address, QString());
    tag.chop(4);  // "</a>"
    return tag;
}

QString ConvertWizardTag(const WizardChoices& choices, const WizardRandomMaker& random) {
    TessaronCore core(random ? random() : nullptr);
    core.SetConvertINQuotes(true);
    core.SetNotConvertHTMLTag(true);
    core.SetInsertBRTag(true);
    core.SetEncodeType(choices.encodeType);

    if (choices.style == LinkStyle::Address)
        return Convert(core, MakeMailTag(choices.address, choices.address));
    if (choices.style == LinkStyle::TextWithoutTags && choices.encodeType <= 2) {
        // The text is shown as written: its angle brackets become characters.
        // The same engine goes on, so the tag state it left carries over; the
        // closing tag is added as it stands.
        const QString opening = Convert(core, OpeningMailTag(choices.address));
        core.SetNotConvertHTMLTag(false);
        return opening + Convert(core, choices.linkText) + QStringLiteral("</a>");
    }
    // The script types write the whole tag in one block: one pass over the
    // whole tag. A text with tags keeps them; a text without tags has its
    // markup characters written as references first, which the pass keeps
    // whole, so the block writes them as characters.
    if (choices.style == LinkStyle::TextWithoutTags)
        return Convert(core, MakeMailTag(choices.address, AsHtmlText(choices.linkText)));
    return Convert(core, MakeMailTag(choices.address, choices.linkText));
}

QString WizardSavePath(const QString& folder, const QString& fileName) {
    return folder.endsWith(u'/') ? folder + fileName : folder + u'/' + fileName;
}

QString WizardPickerStart(const QString& typed, const QString& lastPicked,
                          const QString& fallback) {
    if (!typed.isEmpty() && QFileInfo(typed).isDir()) return typed;
    if (!lastPicked.isEmpty() && QFileInfo(lastPicked).isDir()) return lastPicked;
    return fallback.isEmpty() ? UserDocumentsFolder() : fallback;
}

QString CloseQuestion(bool resultEmpty, bool copied, bool saved) {
    if (resultEmpty) return LoadText(999);
    if (copied || saved) return {};
    return LoadText(1000);
}

CloseAction CloseOutcome(bool resultEmpty, bool copied, bool saved, bool yes) {
    if (resultEmpty) return yes ? CloseAction::Close : CloseAction::Stay;
    if (copied || saved || yes) return CloseAction::CloseAndRemember;
    return CloseAction::Stay;
}

QString ShownMessage() { return LoadText(1001); }

QString SavedMessage(const QString& path) { return LoadText(1002).arg(path); }

QString SaveFailedMessage(const QString& why) {
    QString text = LoadText(1003);
    if (!why.isEmpty()) text += QStringLiteral("\r\n") + why;
    return text;
}

QString NotReplacedMessage(const QString& path) { return LoadText(1004).arg(path); }

QString ReplaceQuestion(const QString& path) { return LoadText(1005).arg(path); }

QString CopiedMessage() { return LoadText(1006); }

}  // namespace glyphveil
