// SPDX-License-Identifier: MIT
#include "mailtag/ask_mail_tag.h"

#include <QPointer>

#include "frame/localised_text.h"
#include "mailtag/frm_mail_addr.h"
#include "mailtag/mail_tag.h"
#include "platform/gui/message_boxes.h"
#include "platform/gui/services.h"

namespace glyphveil {

QString AskSimpleMailTag(QWidget* owner) {
    const QString address = CurrentServices().messages->InputBox(owner, LoadText(251));
    if (address.isEmpty()) return {};
    return MakeMailTag(address, address);
}

QString AskDetailedMailTag(QWidget* owner) {
    // Made anew each time, so its fields start empty; a guarded pointer
    // because an owner torn down during exec() takes the dialog with it.
    const QPointer<FrmMailAddr> dialog = new FrmMailAddr(owner);
    dialog->exec();
    if (!dialog) return {};
    const QString tag = dialog->MailTag();
    delete dialog;
    return tag;
}

}  // namespace glyphveil
