// SPDX-License-Identifier: MIT
#include "controls/common_dlg.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>

#include "platform/gui/common_dialogs.h"
#include "platform/gui/document_opener.h"
#include "platform/gui/services.h"

namespace glyphveil {
namespace {

constexpr int kLimitSizeFlag = 0x2000;  // CF_LIMITSIZE

// One number and its text; several entries share a text, and the table is searched in order.
struct ErrorText {
    int number;
    const char16_t* text;
};

constexpr ErrorText kErrorTexts[] = {
    {32752, u"FileName プロパティまたは Filter プロパティにメモリを割り当てられません。"},
    {32755, u"[キャンセル] ボタンが選択されました。"},
    {-32768, u"関数がダイアログ ボックスをロードできません。"},
    {32761, u"関数が指定したリソースをロードできません。"},
    {32760, u"関数が指定したリソースをロードできません。"},
    {32751, u"Microsoft Windows のヘルプを呼び出せません。"},
    {32765, u"関数を初期化できません。"},
    {32759, u"関数が指定したリソースをロックできません。"},
    {32758, u"関数が、内部のデータ構造にメモリを割り当てられません。"},
    {32757, u"関数が、ハンドルに関連付けられたメモリをロックできません。"},
    {24574, u"フォントが存在しません。"},
    {20476, u"メンバ lpstrFile が指すバッファが小さすぎます。"},
    {20477, u"ファイル名が無効です。"},
    {20478, u"メモリ不足のために、リスト ボックスをサブクラス化できません。"},
    {28661, u"PrintDlg 関数が情報コンテキストを作成できません。"},
    {28662, u"DevMode データ構造と DevNames データ構造のデータが異なるプリンタを指しています。"},
    {28666, u"プリンタ ドライバが DevMode データ構造を初期化できません。"},
    {28665, u"PrintDlg 関数を初期化できません。"},
    {28667, u"PrintDlg 関数が、指定したプリンタ ドライバをロードできません。"},
    {28663, u"通常使うプリンタが設定されていません。"},
    {28664, u"プリンタ ドライバが見つかりません。"},
    {28669, u"CommonDialog 関数が WIN.INI の [devices] セクションの文字列を解析できません。"},
    {28671,
     u"PDReturnDefault フラグが設定されていますが、hDevMode フィールドまたは hDevNames "
     u"フィールドが 0 ではありません。"},
    {28668,
     u"PDReturnDefault フラグが設定されていますが、hDevMode フィールドまたは hDevNames "
     u"フィールドが 0 ではありません。"},
    {28660,
     u"WIN.INI ファイル内の [devices] "
     u"セクションに、必要なプリンタについてのエントリがありません。"},
    {28670, u"必要なリソースを読み込めません。"},
};

// Turns a pair into a Qt filter: {"Text", "*.txt; *.*"} gives "Text (*.txt *)"; a pattern of only
// blanks and semicolons, or an empty one, gives "(*)".
QString QtNameFilter(const cCommonDlg::FilterPair& pair) {
    QStringList masks;
    for (const QString& mask : pair.pattern.split(u';', Qt::SkipEmptyParts)) {
        const QString trimmed = mask.trimmed();
        if (trimmed.isEmpty()) continue;
        masks.append(trimmed == u"*.*" ? QStringLiteral("*") : trimmed);
    }
    if (masks.isEmpty()) masks.append(QStringLiteral("*"));
    return pair.description + QStringLiteral(" (") + masks.join(u' ') + u')';
}

}  // namespace

// InitDir is fixed at construction, so a later change of the current folder does not move it.
cCommonDlg::cCommonDlg() : InitDir(QDir::currentPath()) {}

// A null form clears the owner but keeps the Font... properties as they were.
void cCommonDlg::SetForm(QWidget* form) {
    form_ = form;
    if (!form) return;
    const QFont font = form->font();
    FontBold = font.bold();
    FontItalic = font.italic();
    FontName = font.family();
    FontSize = font.pointSizeF();
    FontStrikethru = font.strikeOut();
    FontUnderline = font.underline();
}

// "Text|*.txt|All|*.*|" splits into five pieces; i runs 0 and 2, giving two pairs, and the
// trailing empty piece is never paired. "Text||All|*.*" stops at once and yields the default pair.
QList<cCommonDlg::FilterPair> cCommonDlg::FilterPairs() const {
    QList<FilterPair> pairs;
    // The dialog reads a NUL-separated list that ends at the first empty
    // piece; "|" stands for NUL here.
    const QStringList pieces = filter_.split(u'|');
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) {
        if (pieces[i].isEmpty() || pieces[i + 1].isEmpty()) break;
        pairs.append({pieces[i], pieces[i + 1]});
    }
    if (pairs.isEmpty()) pairs.append({QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")});
    return pairs;
}

QStringList cCommonDlg::QtNameFilters() const {
    QStringList filters;
    for (const FilterPair& pair : FilterPairs()) filters.append(QtNameFilter(pair));
    return filters;
}

QString cCommonDlg::ErrDescription() const { return CommonDialogErrorText(errNumber_); }

// Stores the value first; each Show... method then sets action_ again itself.
void cCommonDlg::SetAction(int action) {
    action_ = action;
    switch (action) {
        case 1:
            ShowOpen();
            break;
        case 2:
            ShowSave();
            break;
        case 3:
            ShowColor();
            break;
        case 4:
            ShowFont();
            break;
        case 5:
            ShowPrinter();
            break;
        case 6:
            ShowHelp();
            break;
        default:
            break;
    }
}

void cCommonDlg::ShowOpen() { ShowFileDialog(false); }

void cCommonDlg::ShowSave() { ShowFileDialog(true); }

void cCommonDlg::ShowFileDialog(bool save) {
    action_ = save ? 2 : 1;
    errNumber_ = 0;
    cancelButton_ = false;

    FileDialogRequest request;
    request.owner = form_;
    request.title = DialogTitle;
    request.nameFilters = QtNameFilters();
    // FilterIndex counts from 1: with two filters, 2 selects index 1, while 0 or 3 fall back to
    // index 0.
    request.selectedFilter =
        FilterIndex >= 1 && FilterIndex <= request.nameFilters.size() ? FilterIndex - 1 : 0;
    request.fileName = Filename;
    request.initialFolder = InitDir;
    // ".txt" becomes "txt", since Qt's default suffix takes no dot.
    request.defaultSuffix = DefaultExt.startsWith(u'.') ? DefaultExt.mid(1) : DefaultExt;

    CommonDialogs& dialogs = *CurrentServices().dialogs;
    const std::optional<QString> chosen =
        save ? dialogs.SaveFile(request) : dialogs.OpenFile(request);
    // FileTitle holds only the name, for example "a.txt" for "/home/u/a.txt".
    if (chosen) {
        Filename = *chosen;
        FileTitle = QFileInfo(*chosen).fileName();
    } else {
        AfterCancel();
    }
}

// Without CancelError a cancel leaves Filename as proposed and CancelButton false, so the caller
// cannot tell it from a choice of that same path.
void cCommonDlg::AfterCancel() {
    if (!CancelError) return;
    cancelButton_ = true;
    Filename.clear();
}

void cCommonDlg::ShowColor() {
    action_ = 3;
    errNumber_ = 0;  // Qt's dialog has no error codes: a failure is a cancel
    // Unlike the file dialogs, a cancel here sets cancelButton_ whatever CancelError says.
    cancelButton_ = false;
    if (const std::optional<QColor> chosen = CurrentServices().dialogs->PickColor(form_, Color))
        Color = *chosen;
    else
        cancelButton_ = true;
}

void cCommonDlg::ShowFont() {
    action_ = 4;
    errNumber_ = 0;
    cancelButton_ = false;
    QFont start;
    // An empty FontName or a size of 0 leaves QFont's default family or size in place.
    if (!FontName.isEmpty()) start.setFamily(FontName);
    if (FontSize > 0) start.setPointSizeF(FontSize);
    start.setBold(FontBold);
    start.setItalic(FontItalic);
    start.setStrikeOut(FontStrikethru);
    start.setUnderline(FontUnderline);

    const std::optional<QFont> chosen = CurrentServices().dialogs->PickFont(form_, start);
    if (!chosen) {
        cancelButton_ = true;
        FontName.clear();
        FontSize = 0;
        FontBold = FontItalic = FontStrikethru = FontUnderline = false;
        Color = QColor(0, 0, 0);
        return;
    }
    FontName = chosen->family();
    FontSize = chosen->pointSizeF();
    // Clamps only with the flag set, a positive Max and Min not above Max: with Min 8 and Max 12,
    // a chosen 14 becomes 12.
    if ((flags & kLimitSizeFlag) && Max > 0 && Min <= Max)
        FontSize = qBound(static_cast<double>(Min), FontSize, static_cast<double>(Max));
    FontBold = chosen->bold();
    FontItalic = chosen->italic();
    FontStrikethru = chosen->strikeOut();
    FontUnderline = chosen->underline();
}

// Nothing is shown; the result matches a cancelled file dialog.
void cCommonDlg::ShowPrinter() {
    action_ = 5;
    errNumber_ = 0;
    cancelButton_ = false;
    AfterCancel();
}

void cCommonDlg::ShowHelp() {
    action_ = 6;
    // HelpCommand is only tested for being non-zero, and HelpContext and HelpKey are not read.
    if (!HelpFile.isEmpty() && HelpCommand != 0) CurrentServices().opener->Open(HelpFile);
}

void cCommonDlg::ShowHtmlHelp() {
    if (!HtmlHelpFile.isEmpty()) CurrentServices().opener->Open(HtmlHelpFile);
}

// Searches the table in order; any number not in it, 0 included, gets the fallback text.
QString CommonDialogErrorText(int number) {
    for (const ErrorText& entry : kErrorTexts)
        if (entry.number == number) return QString::fromUtf16(entry.text);
    return QStringLiteral(u"未知のｴﾗｰです。");
}

}  // namespace glyphveil
