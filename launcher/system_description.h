// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

namespace glyphveil {

class SystemInfo;

// "<distribution name> Build: <kernel release>", the same one-line form the
// Windows description has ("Debian GNU/Linux 12 (bookworm) Build: 6.1.0-18-amd64").
// The name is PRETTY_NAME, else NAME and VERSION, else NAME, else "Linux";
// empty when neither a name nor a release can be read.
QString DescribeLinuxSystem(const QString& osRelease, const QString& kernelRelease);

// The description of the running system.
QString DescribeSystem(SystemInfo& info);
QString DescribeSystem();

}  // namespace glyphveil
