// SPDX-License-Identifier: MIT
#pragma once

namespace glyphveil {

// Tells the main window and the task launcher how to open the windows of
// the other folders. Windows this build doesn't have yet stay unset, so
// their menu items and tasks are disabled.
void RegisterWindowLinks();

// The two ways an interactive start begins.
void OpenMainWindow();
void OpenLauncher();

}  // namespace glyphveil
