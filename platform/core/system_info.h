// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

namespace glyphveil {

// What the version dialog tells about the running system.
class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    // The text of the os-release file ("" when there is none).
    virtual QString OsRelease() = 0;
    // The kernel's release ("6.1.0-18-amd64"; "" when it can't be read).
    virtual QString KernelRelease() = 0;
};

// /etc/os-release (or /usr/lib/os-release) and uname(2).
class HostSystemInfo final : public SystemInfo {
public:
    QString OsRelease() override;
    QString KernelRelease() override;
};

}  // namespace glyphveil
