// SPDX-License-Identifier: MIT
// bgstart: started by the desktop when the user logs on (the autostart
// entry), it starts the clipboard agent of the glyphveil beside it.
#include <QCoreApplication>
#include <cstdio>

#include "agent/bgstart/bgstart_command.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString error;
    const int status = glyphveil::RunBgStart(QCoreApplication::applicationDirPath(),
                                             &glyphveil::StartDetached, &error);
    if (status != 0) std::fprintf(stderr, "bgstart: %s\n", qPrintable(error));
    return status;
}
