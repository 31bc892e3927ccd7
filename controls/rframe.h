// SPDX-License-Identifier: MIT
#pragma once
#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QString>

namespace glyphveil {

// The program's captioned frame: a group border with a title around the
// controls placed in it. The title follows the frame's size and font; a "&"
// in it marks the access key, which moves the focus into the frame.
class RFrame : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QColor BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(QColor ForeColor READ ForeColor WRITE SetForeColor)
    Q_PROPERTY(bool ClipControls READ ClipControls WRITE SetClipControls)
    Q_PROPERTY(int Appearance READ Appearance WRITE SetAppearance)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE SetBorderStyle)

public:
    explicit RFrame(QWidget* parent = nullptr);
    // name becomes the objectName and the first caption, as a frame newly
    // placed on a form is captioned with its own name.
    RFrame(const QString& name, QWidget* parent);

    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }

    // The frame's font, used for its caption (the hosting form's until set).
    QFont Font() const { return font(); }
    void SetFont(const QFont& newFont) { setFont(newFont); }

    // The background and the caption colour; until set they are the
    // desktop's button colours and nothing is painted over the form.
    QColor BackColor() const { return backColor_; }
    void SetBackColor(const QColor& color);
    QColor ForeColor() const { return foreColor_; }
    void SetForeColor(const QColor& color);

    // Stored and returned only: Qt always keeps a container's painting off its
    // children, and the frame has one look.
    bool ClipControls() const { return clipControls_; }
    void SetClipControls(bool on) { clipControls_ = on; }
    int Appearance() const { return appearance_; }
    void SetAppearance(int value) { appearance_ = value; }
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int value) { borderStyle_ = value; }

private:
    QColor backColor_;
    QColor foreColor_;
    bool clipControls_ = true;
    int appearance_ = 1;
    int borderStyle_ = 1;
};

}  // namespace glyphveil
