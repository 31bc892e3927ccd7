// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

class QWidget;

namespace glyphveil {

enum class MsgIcon { Warning, Question, Information };
enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };

// The title of a box that was given none.
inline constexpr auto kApplicationTitle = "Glyphveil";

// Message boxes and the one-line input box. Callers use Show and InputBox;
// implementations override the two Do... functions, which always receive the
// title actually shown.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;

    // Modal to owner (may be null). A Yes/No box closed without a choice
    // answers No; an OK box answers Ok.
    MsgAnswer Show(QWidget* owner, const QString& text, MsgIcon icon,
                   MsgButtons buttons = MsgButtons::Ok, const QString& title = {});
    // The text entered, or "" when the user cancelled.
    QString InputBox(QWidget* owner, const QString& prompt, const QString& title = {},
                     const QString& defaultText = {});

protected:
    virtual MsgAnswer DoShow(QWidget* owner, const QString& text, MsgIcon icon, MsgButtons buttons,
                             const QString& title) = 0;
    virtual QString DoInputBox(QWidget* owner, const QString& prompt, const QString& title,
                               const QString& defaultText) = 0;
};

// QMessageBox and QInputDialog.
class QtMessageBoxes final : public MessageBoxes {
protected:
    MsgAnswer DoShow(QWidget* owner, const QString& text, MsgIcon icon, MsgButtons buttons,
                     const QString& title) override;
    QString DoInputBox(QWidget* owner, const QString& prompt, const QString& title,
                       const QString& defaultText) override;
};

}  // namespace glyphveil
