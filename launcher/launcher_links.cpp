// SPDX-License-Identifier: MIT
#include "launcher/launcher_links.h"

namespace glyphveil {
namespace {

// A function-local static holds the single shared record; SetLauncherLinks replaces it whole, and
// FrmMenu copies it when built, so later changes reach only launchers built afterwards.
LauncherLinks& Links() {
    static LauncherLinks links;
    return links;
}

}  // namespace

void SetLauncherLinks(const LauncherLinks& links) { Links() = links; }

const LauncherLinks& CurrentLauncherLinks() { return Links(); }

}  // namespace glyphveil
