// SPDX-License-Identifier: MIT
#pragma once

#include "agent/agent_platform.h"

namespace glyphveil {

// The /B run: the clipboard agent with its notification-area icon, unless
// one already runs for this user (then it says so and returns 0). With
// quit, it asks the running agent to end instead. Creates the application
// object itself (on the platform chosen before, see ChooseAgentPlatform);
// road says how the clipboard is reached. Returns the process's exit status.
int RunAgent(int argc, char** argv, bool quit, ClipboardRoad road = ClipboardRoad::Qt);

}  // namespace glyphveil
