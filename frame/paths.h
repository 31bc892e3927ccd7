// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

namespace glyphveil {

// Folder paths handed between these helpers end in '/' where noted.
QString AppFolder();                      // the executable's folder, with '/'
QString CurrentFolder();                  // the process's current folder, with '/'
QString AddSlash(const QString& path);    // "" gives "/"
QString StripSlash(const QString& path);  // removes one trailing '/', never from "/"
QString FolderOf(const QString& path);    // up to and including the last '/', or ""
// path resolved against baseFolder: an absolute path (starting with '/') stays;
// each leading "../" climbs one folder (never above "/").
QString ResolvePath(const QString& path, const QString& baseFolder);
// True when the file exists: a name with a folder part where it points, a bare
// name in the current folder or the program's folder. Names over 260
// characters are not found.
bool FindFile(const QString& name);

}  // namespace glyphveil
