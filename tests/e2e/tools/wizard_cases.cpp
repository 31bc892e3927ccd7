// SPDX-License-Identifier: MIT
// Writes the preview page of the mail-send tag wizard's result for every
// output type and link style, for the browser test.
//   wizard_cases FOLDER ADDRESS TEXT
// FOLDER gets wizard-<type>-<style>.html, each the page the wizard's preview
// shows: the result exactly as the wizard makes it, in the preview page.
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "controls/preview_page.h"
#include "frame/text_file.h"
#include "mailtag/tag_wizard.h"

int main(int argc, char** argv) {
    using namespace glyphveil;
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fputs("usage: wizard_cases FOLDER ADDRESS TEXT\n", stderr);
        return 2;
    }
    const QDir folder(args[1]);
    for (int type = 0; type <= 4; ++type) {
        for (int style = 0; style <= 2; ++style) {
            WizardChoices choices;
            choices.address = args[2];
            choices.encodeType = type;
            choices.style = static_cast<LinkStyle>(style);
            // Lines as a text box gives them: CR LF.
            choices.linkText =
                QString(args[3]).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
            const QString page = PreviewPageText(ConvertWizardTag(choices));
            const QString path =
                folder.filePath(QStringLiteral("wizard-%1-%2.html").arg(type).arg(style));
            QString error;
            if (!WriteTextFile(path, page.toStdU16String(), TextEncoding::Utf8, &error)) {
                std::fprintf(stderr, "wizard_cases: %s\n", qPrintable(error));
                return 1;
            }
        }
    }
    return 0;
}
