// SPDX-License-Identifier: MIT
#pragma once
#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace glyphveil {

// The open and save dialogs (and, least used, colour, font, printer and help)
// behind properties: a window makes a fresh instance, sets Form, DialogTitle
// and Filter, calls ShowOpen or ShowSave and reads Filename, which stays
// empty when the user cancelled. The dialogs themselves come from
// CurrentServices().dialogs.
class cCommonDlg {
public:
    struct FilterPair {
        QString description;
        QString pattern;  // masks separated by ';'
    };

    cCommonDlg();  // InitDir = the current folder now

    // The owner of the dialogs. Setting it copies the form's font into the
    // Font... properties.
    QWidget* Form() const { return form_; }
    void SetForm(QWidget* form);

    // "description|pattern|description|pattern[|]"; "" means all files.
    QString Filter() const { return filter_; }
    void SetFilter(const QString& filter) { filter_ = filter; }
    // The description/pattern pairs the dialog offers: the pieces of Filter
    // taken two by two up to the first empty piece (a trailing "|" changes
    // nothing); "All Files (*.*)" with "*.*" when there are none.
    QList<FilterPair> FilterPairs() const;
    // The same pairs as Qt name filters. "*.*" becomes "*": on Linux a name
    // needs no dot, and "all files" should show every file.
    QStringList QtNameFilters() const;

    QString DialogTitle = QStringLiteral("Open File");
    int FilterIndex = 0;                     // 0 and 1 select the first pair, n the n-th
    QString Filename;                        // the path proposed, then the path chosen
    QString FileTitle = QString(254, u' ');  // the chosen file's name
    QString InitDir;
    int MaxFileSize = 255;  // stored only: our paths have no buffer to fit
    int flags = 0;          // the Windows dialog flags; only CF_LIMITSIZE is read
    QString DefaultExt;     // added to a typed name without extension
    bool CancelError = false;

    // After a cancelled dialog with CancelError set (colour and font: after
    // any cancel).
    bool CancelButton() const { return cancelButton_; }
    int ErrNumber() const { return errNumber_; }
    QString ErrDescription() const;

    // The last dialog shown: 1 open, 2 save, 3 colour, 4 font, 5 printer,
    // 6 help. Setting 1 to 6 shows that dialog; other values are only stored.
    int Action() const { return action_; }
    void SetAction(int action);

    void ShowOpen();
    void ShowSave();
    // Colour with 16 custom colours, all white; the choice lands in Color.
    void ShowColor();
    // Starts from the Font... properties; a cancel clears them and Color.
    // With flags & 0x2000 (CF_LIMITSIZE) the size is kept within Min..Max.
    void ShowFont();
    // There is no printer dialog: it always counts as cancelled.
    void ShowPrinter();
    // Opens HelpFile in its viewer when HelpFile and HelpCommand are set.
    void ShowHelp();
    // Opens HtmlHelpFile in its viewer when it is set.
    void ShowHtmlHelp();

    // Plain stored values for the dialogs the program does not use.
    QColor Color = QColor(0, 0, 0);
    bool FontBold = false;
    bool FontItalic = false;
    QString FontName;
    double FontSize = 0;
    bool FontStrikethru = false;
    bool FontUnderline = false;
    int Min = 0;
    int Max = 0;
    int FromPage = 0;
    int ToPage = 0;
    int Copies = 0;
    bool PrinterDefault = false;
    qintptr hDC = 0;
    QString HelpFile;
    int HelpCommand = 0;
    int HelpContext = 0;
    QString HelpKey;
    QString HtmlHelpFile;
    int HtmlHelpCommand = 0;
    int HtmlHelpContext = 0;
    QString HtmlHelpKey;

private:
    void ShowFileDialog(bool save);
    void AfterCancel();

    QPointer<QWidget> form_;
    QString filter_;
    bool cancelButton_ = false;
    int errNumber_ = 0;
    int action_ = 0;
};

// The text for a common-dialog error number ("未知のｴﾗｰです。" for others).
QString CommonDialogErrorText(int number);

}  // namespace glyphveil
