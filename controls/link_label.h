// SPDX-License-Identifier: MIT
#pragma once
#include <QColor>
#include <QCursor>
#include <QFont>
#include <QString>
#include <QWidget>

class QLabel;

namespace glyphveil {

// One line of underlined, coloured text that opens its link (a web address,
// a "mailto:" address or a document) with the desktop's default handler
// when clicked. A thin wrapper around one label, "Label1", which fills it.
// It takes the keyboard focus, shown by a dotted frame, and Enter or Space
// act as a click.
class LinkLabel : public QWidget {
    Q_OBJECT

public:
    explicit LinkLabel(QWidget* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);
    // The target opened on a click; empty means none.
    QString Links() const { return links_; }
    void SetLinks(const QString& links) { links_ = links; }
    // The text colour (blue at first); recolours at once.
    QColor LinkColor() const { return linkColor_; }
    void SetLinkColor(const QColor& color);
    // Kept and returned only: nothing is drawn in it.
    QColor ActiveLinkColor() const { return activeLinkColor_; }
    void SetActiveLinkColor(const QColor& color) { activeLinkColor_ = color; }
    // The text colour always comes from LinkColor: setting this does nothing
    // and reading it gives 0 (black).
    QColor ForeColor() const { return QColor(0, 0, 0); }
    void SetForeColor(const QColor&) {}
    QColor BackColor() const;
    void SetBackColor(const QColor& color);
    // 0 transparent, 1 opaque (the start value).
    int BackStyle() const { return backStyle_; }
    void SetBackStyle(int style);
    // 0 none (the start value), 1 a single line.
    int BorderStyle() const;
    void SetBorderStyle(int style);
    // Always underlined: a font without underline is given one.
    QFont Font() const;
    void SetFont(QFont font);
    // The pointer over the label (a pointing hand at first).
    QCursor MousePointer() const;
    void SetMousePointer(const QCursor& cursor);

    void Refresh();
    QSize sizeHint() const override;
    // What a click does: open the link, then LinkClicked, then Click unless
    // a LinkClicked handler set *cancel to non-zero.
    void PerformClick();

signals:
    void LinkClicked(int* cancel);
    void Click();
    void DblClick();
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The label shows a focus frame while the control has the focus.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyColors();

    QLabel* label_;
    QString links_;
    QColor linkColor_{0, 0, 255};
    QColor activeLinkColor_{255, 0, 0};
    QColor backColor_;
    int backStyle_ = 1;
};

}  // namespace glyphveil
