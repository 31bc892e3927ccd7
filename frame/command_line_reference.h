// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QStringList>
#include <span>

namespace glyphveil {

// One form of the command line, as --help shows it. This table is the one
// reference of the switches: --help is printed from it, and a test holds the
// manual page, the bash completion and the user's guide against it, so a new
// switch can't be missing from any of them.
struct CommandLineForm {
    const char* usage;        // "/FE SOURCE DEST": what the user types
    const char* description;  // English, lines separated by '\n'
};

std::span<const CommandLineForm> CommandLineForms();

// The switch words of the table ("/FE", "--check", "--fail-on", ...): every
// word of a usage that starts with '/' or '-', once, in table order.
QStringList DocumentedSwitches();

// The forms laid out for --help: usage, then its description beside it.
QString CommandLineFormsText();

}  // namespace glyphveil
