// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

namespace glyphveil {

// The program's version record: the project version of the build, the same
// that --version prints.
struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int revision = 0;
};

ProgramVersion BuildVersion();
// Parses "major.minor.patch" (missing parts 0).
ProgramVersion ParseVersion(const QString& text);

// "Version 2.7.118": the same three numbers --version prints, so a user who
// reports a version from the dialog and one from a terminal quote the same.
QString VersionLine(const ProgramVersion& version);

// Where the version dialog's links lead: the project's own page and address.
inline constexpr auto kHomePage = "https://glyphveil.example/";
inline constexpr auto kMailAddress = "glyphveil@example.org";

}  // namespace glyphveil
