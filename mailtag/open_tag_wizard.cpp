// SPDX-License-Identifier: MIT
#include "mailtag/open_tag_wizard.h"

#include <QPointer>

#include "mailtag/frm_cre_ma.h"

namespace glyphveil {

void OpenTagWizard(QWidget* owner, bool modal) {
    if (!modal) {
        auto* wizard = new FrmCreMA(owner);
        wizard->setAttribute(Qt::WA_DeleteOnClose);
        wizard->show();
        return;
    }
    // Guarded: an owner torn down during exec() takes the wizard along.
    const QPointer<FrmCreMA> wizard = new FrmCreMA(owner);
    wizard->exec();
    delete wizard.data();
}

}  // namespace glyphveil
