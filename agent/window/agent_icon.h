// SPDX-License-Identifier: MIT
#pragma once
#include <QIcon>

namespace glyphveil {

// The agent's own notification-area icon (16, 32 and 48 pixels), unlike the
// program's main icon: an at sign on a rounded tile.
QIcon AgentIcon();

}  // namespace glyphveil
