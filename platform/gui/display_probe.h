// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

namespace glyphveil {

// Checks made before Qt starts: Qt aborts the program when the display of
// its platform can't be opened, so the program looks first and says why.

// The X server named by DISPLAY accepts a connection within timeoutMs (a
// server that takes the connection but never answers counts as none).
bool XDisplayAnswers(int timeoutMs);

// Qt's platform plugin of that name ("wayland", "xcb") is installed where
// this Qt looks for plugins, and loads.
bool QtPlatformPluginLoads(const QString& name);

}  // namespace glyphveil
