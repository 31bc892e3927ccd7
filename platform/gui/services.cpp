// SPDX-License-Identifier: MIT
#include "platform/gui/services.h"

#include "platform/gui/qt_clipboard.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/document_opener.h"
#include "platform/gui/font_database.h"
#include "platform/gui/message_boxes.h"
#include "platform/gui/program_starter.h"
#include "platform/gui/temp_files.h"

namespace glyphveil {
namespace {

// A copy of the set in use, filled from QtServices() on the first call; InstallServices assigns
// into it.
Services& Installed() {
    static Services installed = QtServices();
    return installed;
}

template <typename T>
T* OrDefault(T* chosen, T* fallback) {
    return chosen ? chosen : fallback;
}

}  // namespace

// The set points at function statics, so every pointer it holds stays valid until exit.
const Services& QtServices() {
    // Function statics: made on first use, destroyed at exit, which is when
    // the temporary files registered for removal go.
    static QtClipboard clipboard;
    static QtDocumentOpener opener;
    static QtProgramStarter programs;
    static QtTempFiles tempFiles;
    static QtMessageBoxes messages;
    static QtCommonDialogs dialogs;
    static QtFontDatabase fonts;
    static const Services services{&clipboard, &opener,  &programs, &tempFiles,
                                   &messages,  &dialogs, &fonts};
    return services;
}

const Services& CurrentServices() { return Installed(); }

// Each null member is filled from the Qt set. For example, a set with only clipboard set installs
// that fake and the Qt versions of the other six. A set copied from CurrentServices() has no null
// members.
void InstallServices(const Services& services) {
    const Services& qt = QtServices();
    Installed() = Services{
        OrDefault(services.clipboard, qt.clipboard), OrDefault(services.opener, qt.opener),
        OrDefault(services.programs, qt.programs),   OrDefault(services.tempFiles, qt.tempFiles),
        OrDefault(services.messages, qt.messages),   OrDefault(services.dialogs, qt.dialogs),
        OrDefault(services.fonts, qt.fonts),
    };
}

// previous_ is copied before the new set goes in. Nested scopes therefore restore in reverse
// order, each putting back the full set it replaced.
ScopedServices::ScopedServices(const Services& services) : previous_(CurrentServices()) {
    InstallServices(services);
}

// previous_ is a complete set, so the restore falls back to no Qt member that wasn't already in
// use. Scopes that end out of nesting order would reinstall a stale set.
ScopedServices::~ScopedServices() { InstallServices(previous_); }

}  // namespace glyphveil
