// SPDX-License-Identifier: MIT
#pragma once

namespace glyphveil {

class Clipboard;
class CommonDialogs;
class DocumentOpener;
class FontDatabase;
class MessageBoxes;
class ProgramStarter;
class TempFiles;

// Every OS service the windows and the frame use. Nothing here is owned: the
// Qt implementations live for the whole process, and a test keeps its fakes
// alive while they are installed.
struct Services {
    Clipboard* clipboard = nullptr;
    DocumentOpener* opener = nullptr;
    ProgramStarter* programs = nullptr;
    TempFiles* tempFiles = nullptr;
    MessageBoxes* messages = nullptr;
    CommonDialogs* dialogs = nullptr;
    FontDatabase* fonts = nullptr;
};

// The Qt/Linux implementations (made on first use, kept to the end).
const Services& QtServices();

// The services in use; QtServices() until something else is installed.
const Services& CurrentServices();
// Installs another set. A null member keeps the Qt implementation.
void InstallServices(const Services& services);

// Installs a set for its lifetime and puts the previous one back after.
class ScopedServices {
public:
    explicit ScopedServices(const Services& services);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    Services previous_;
};

}  // namespace glyphveil
