// SPDX-License-Identifier: MIT
#include "controls/link_label.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>

#include "frame/localised_text.h"
#include "platform/gui/document_opener.h"
#include "platform/gui/message_boxes.h"
#include "platform/gui/services.h"

namespace glyphveil {
namespace {

// Bit values: left 1, right 2, middle 4; left and middle held together give 5.
int ButtonCode(Qt::MouseButtons buttons) {
    int code = 0;
    if (buttons & Qt::LeftButton) code |= 1;
    if (buttons & Qt::RightButton) code |= 2;
    if (buttons & Qt::MiddleButton) code |= 4;
    return code;
}

// Bit values: Shift 1, Ctrl 2, Alt 4; Ctrl with Alt gives 6.
int ShiftCode(Qt::KeyboardModifiers modifiers) {
    int code = 0;
    if (modifiers & Qt::ShiftModifier) code |= 1;
    if (modifiers & Qt::ControlModifier) code |= 2;
    if (modifiers & Qt::AltModifier) code |= 4;
    return code;
}

// The label that fills the control. It draws a dotted frame around the text
// while the control has the keyboard focus: a link reached with Tab must show
// that Enter or Space will open it.
class LinkText final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        const QWidget* owner = parentWidget();
        // The focus belongs to the parent LinkLabel, which has the focus policy, not to this
        // label.
        if (!owner || !owner->hasFocus()) return;
        QPainter painter(this);
        QPen pen(palette().color(QPalette::WindowText));
        pen.setStyle(Qt::DotLine);
        // A width of 0 gives a cosmetic one-pixel line at any scale.
        pen.setWidth(0);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Shrinking by one pixel keeps the right and bottom lines inside the label.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

}  // namespace

LinkLabel::LinkLabel(QWidget* parent) : QWidget(parent) {
    label_ = new LinkText(QStringLiteral("Label1"), this);
    // Room for the focus frame outside the text and its underline.
    label_->setMargin(1);
    label_->setObjectName(QStringLiteral("Label1"));
    // Plain text, so any markup in the link text is shown literally.
    label_->setTextFormat(Qt::PlainText);
    // The filter turns the label's mouse events into this control's signals.
    label_->installEventFilter(this);
    backColor_ = palette().color(QPalette::Button);
    setFocusPolicy(Qt::StrongFocus);
    SetMousePointer(QCursor(Qt::PointingHandCursor));
    // Passing the current font through SetFont underlines it from the start.
    SetFont(font());
    ApplyColors();
    // Sized only after font and colours are set, so the hint matches what is drawn.
    resize(label_->sizeHint());
}

QString LinkLabel::Text() const { return label_->text(); }

void LinkLabel::SetText(const QString& text) {
    label_->setText(text);
    // Both the label and the control get the text as their accessible name, so assistive tools
    // read the link text.
    label_->setAccessibleName(text);
    setAccessibleName(text);
    // Lets layouts ask again for sizeHint, which follows the text.
    updateGeometry();
}

void LinkLabel::SetLinkColor(const QColor& color) {
    linkColor_ = color;
    ApplyColors();
}

QColor LinkLabel::BackColor() const { return backColor_; }

void LinkLabel::SetBackColor(const QColor& color) {
    backColor_ = color;
    ApplyColors();
}

void LinkLabel::SetBackStyle(int style) {
    // Any non-zero value counts as opaque: 5 gives 1.
    backStyle_ = style == 0 ? 0 : 1;
    ApplyColors();
}

int LinkLabel::BorderStyle() const { return label_->frameShape() == QFrame::NoFrame ? 0 : 1; }

void LinkLabel::SetBorderStyle(int style) {
    // Any non-zero style gives a box, and BorderStyle reports 1 for any frame shape.
    label_->setFrameShape(style == 0 ? QFrame::NoFrame : QFrame::Box);
}

QFont LinkLabel::Font() const { return label_->font(); }

// The font is taken by value so the underline can be set on the copy.
void LinkLabel::SetFont(QFont font) {
    font.setUnderline(true);
    label_->setFont(font);
    updateGeometry();
}

QCursor LinkLabel::MousePointer() const { return label_->cursor(); }

void LinkLabel::SetMousePointer(const QCursor& cursor) { label_->setCursor(cursor); }

void LinkLabel::Refresh() { label_->update(); }

QSize LinkLabel::sizeHint() const { return label_->sizeHint(); }

void LinkLabel::ApplyColors() {
    QPalette colors = label_->palette();
    colors.setColor(QPalette::WindowText, linkColor_);
    colors.setColor(QPalette::Window, backColor_);
    label_->setPalette(colors);
    // Only an opaque control fills its background; a transparent one shows its parent through.
    label_->setAutoFillBackground(backStyle_ == 1);
}

void LinkLabel::PerformClick() {
    // A link nothing could open says so (a web page needs a web browser, a
    // mail link a mail program); the events come all the same.
    constexpr int kLinkNotOpened = 871;
    // An empty link skips both the open and the message; on failure the message text gets the link
    // inserted through arg.
    if (!links_.isEmpty() && !CurrentServices().opener->Open(links_))
        CurrentServices().messages->Show(window(), LoadText(kLinkNotOpened).arg(links_),
                                         MsgIcon::Warning, MsgButtons::Ok, QString());
    int cancel = 0;
    // Handlers connected in the same thread run during emit, so a non-zero cancel they set is seen
    // before Click.
    emit LinkClicked(&cancel);
    if (cancel == 0) emit Click();
}

bool LinkLabel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != label_) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            emit MouseDown(ButtonCode(mouse->button()), ShiftCode(mouse->modifiers()),
                           static_cast<float>(mouse->position().x()),
                           static_cast<float>(mouse->position().y()));
            // Returning false lets the label go on handling every event.
            return false;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            emit MouseMove(ButtonCode(mouse->buttons()), ShiftCode(mouse->modifiers()),
                           static_cast<float>(mouse->position().x()),
                           static_cast<float>(mouse->position().y()));
            return false;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            emit MouseUp(ButtonCode(mouse->button()), ShiftCode(mouse->modifiers()),
                         static_cast<float>(mouse->position().x()),
                         static_cast<float>(mouse->position().y()));
            // A click is a release of the left button over the label.
            if (mouse->button() == Qt::LeftButton &&
                label_->rect().contains(mouse->position().toPoint()))
                PerformClick();
            return false;
        }
        case QEvent::MouseButtonDblClick:
            emit DblClick();
            return false;
        default:
            return false;
    }
}

// Enter and Space are consumed without calling the base, so they do not reach the parent window.
void LinkLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            PerformClick();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void LinkLabel::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Repaints the label so the focus frame appears.
    label_->update();
}

void LinkLabel::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Repaints the label so the focus frame disappears.
    label_->update();
}

void LinkLabel::resizeEvent(QResizeEvent* event) {
    // Keeps the label filling the whole control.
    label_->resize(event->size());
    QWidget::resizeEvent(event);
}

}  // namespace glyphveil
