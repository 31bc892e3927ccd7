// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

class QWidget;

namespace glyphveil {

// The folder picker, modal to owner, opening on startFolder. The chosen
// folder's path, or "" when the user cancelled. flags (1: file-system
// folders only) needs nothing here: every folder offered is one.
QString BrowseFolder(QWidget* owner, const QString& title, const QString& startFolder, int flags);

// Where a picker opens when nothing better is known: the user's documents
// folder when it exists, else the home folder.
QString UserDocumentsFolder();

}  // namespace glyphveil
