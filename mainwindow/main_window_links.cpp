// SPDX-License-Identifier: MIT
#include "mainwindow/main_window_links.h"

namespace glyphveil {
namespace {

// A function-local static: built on the first call, shared by the setter and the reader, and kept
// until exit.
MainWindowLinks& Links() {
    static MainWindowLinks links;
    return links;
}

}  // namespace

void SetMainWindowLinks(const MainWindowLinks& links) { Links() = links; }

const MainWindowLinks& CurrentMainWindowLinks() { return Links(); }

}  // namespace glyphveil
