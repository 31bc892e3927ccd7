// SPDX-License-Identifier: MIT
#include "mailtag/tag_wizard.h"

#include "engine/random_source.h"
#include "engine/tessaron_core.h"
#include "frame/u16_text.h"
#include "mailtag/mail_tag.h"
#include "riskcheck/search_ma.h"

namespace glyphveil {
namespace {

QString Convert(TessaronCore& core, const QString& text) {
    // The wizard never adds a text for browsers without scripts.
    return FromU16(core.ConvertStrings(U16View(text), {}));
}

}  // namespace

QString TagWizardTitle() { return QStringLiteral("メール送信タグの作成"); }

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
            return QStringLiteral("保存先が入力されていません");
        case PageProblem::NoFileName:
            return QStringLiteral("ファイル名が入力されていません");
        case PageProblem::NoAddress:
            return QStringLiteral("送信先メールアドレスを入力してください。");
        case PageProblem::NotAnAddress:
            return QStringLiteral("入力された文字列はメールアドレスでない可能性があります。\r\n"
                                  "続行しますか？");
        case PageProblem::NoLinkText:
            return QStringLiteral("表示する文章が入力されていません。");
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

QString CloseQuestion(bool resultEmpty, bool copied, bool saved) {
    if (resultEmpty) return QStringLiteral("メール送信タグの作成を中断しますか？");
    if (copied || saved) return {};
    return QStringLiteral("作成したメール送信タグをコピーしないで終了しますか？");
}

CloseAction CloseOutcome(bool resultEmpty, bool copied, bool saved, bool yes) {
    if (resultEmpty) return yes ? CloseAction::Close : CloseAction::Stay;
    if (copied || saved || yes) return CloseAction::CloseAndRemember;
    return CloseAction::Stay;
}

QString ShownMessage() {
    return QStringLiteral("以下のタグをHTMLファイル内の使用したい部分に貼り付けてください。");
}

QString SavedMessage(const QString& path) {
    return QStringLiteral("作成されたメール送信タグは｢") + path +
           QStringLiteral("｣に保存されました。\r\n以下はそのファイルの内容です。");
}

QString SaveFailedMessage(const QString& why) {
    QString text = QStringLiteral("作成したタグのセーブに失敗しました。");
    if (!why.isEmpty()) text += QStringLiteral("\r\n") + why;
    return text;
}

QString NotReplacedMessage(const QString& path) {
    return QStringLiteral("｢") + path +
           QStringLiteral("｣は既にあるため、作成したタグは保存されませんでした。");
}

QString ReplaceQuestion(const QString& path) {
    return QStringLiteral("｢") + path + QStringLiteral("｣は既に存在します。\r\n置き換えますか？");
}

QString CopiedMessage() { return QStringLiteral("作成したタグはコピーされました。"); }

}  // namespace glyphveil
