// SPDX-License-Identifier: MIT
#include <QCoreApplication>
#include <QFileInfo>

#include "app/batch_run.h"
#include "app/interactive.h"
#include "frame/ini_control.h"
#include "frame/localised_text.h"
#include "frame/paths.h"
#include "frame/setting_keys.h"
#include "frame/startup.h"
#include "platform/core/native_name.h"

int main(int argc, char** argv) {
    using namespace glyphveil;
    RunRequest request;
    {
        // A core application is enough to find the program's folder and to run
        // the batch switches, which must work without any display.
        QCoreApplication core(argc, argv);
        const QString programName =
            QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        Settings().INIFilename = DefaultSettingsPath(AppFolder(), programName);
        SetLanguageFromSetting(ReadNumber(SettingKey::Language, SettingReader::StartUp));
        // File names keep the bytes they were given as, even where those are
        // not UTF-8 (QCoreApplication::arguments() would replace them).
        QStringList args;
        for (int i = 1; i < argc; ++i) args << FileNameFromNative(QByteArray(argv[i]));
        request = DecideRun(args);
        if (RunsWithoutWindows(request.kind)) return RunWithoutWindows(request, programName);
    }
    // The windows need a QApplication, which may only exist once the core one is gone.
    return RunInteractive(request, argc, argv);
}
