// SPDX-License-Identifier: MIT
#pragma once
#include <QFont>
#include <QColor>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/clipboard.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/document_opener.h"
#include "platform/gui/font_database.h"
#include "platform/gui/message_boxes.h"
#include "platform/gui/program_starter.h"
#include "platform/gui/temp_files.h"

// Test doubles of the platform services: they record every call and answer
// from what the test preset. Nothing here touches the desktop.
namespace glyphveil::test {

class FakeClipboard final : public Clipboard {
public:
    std::optional<QString> text;  // nothing: the clipboard holds no text
    bool failWrites = false;
    int clears = 0;
    int writes = 0;

    bool HasText() override { return text.has_value(); }
    QString GetText() override { return text.value_or(QString()); }
    void Clear() override;
    bool SetText(const QString& newText) override;
};

class FakeDocumentOpener final : public DocumentOpener {
public:
    QStringList opened;  // every target asked for, in order
    bool succeed = true;

    bool Open(const QString& target) override;
};

class FakeProgramStarter final : public ProgramStarter {
public:
    struct StartCall {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };
    std::vector<StartCall> starts;
    QStringList programFiles;  // the paths IsProgramFile answers true for
    bool startSucceeds = true;
    // IsRunning answers true for this many calls in all, then false.
    int runningPolls = 0;
    int polls = 0;
    std::function<void()> onPoll;  // runs at each IsRunning, before it answers

    std::optional<ProcessId> Start(const QString& program, const QStringList& arguments,
                                   const QString& workingFolder) override;
    bool IsRunning(ProcessId process) override;
    bool IsProgramFile(const QString& path) override { return programFiles.contains(path); }
};

// Real files, in a private folder that goes with the fake.
class FakeTempFiles final : public TempFiles {
public:
    bool noFolder = false;  // Folder() answers "" (no temporary folder)
    bool failCreates = false;
    QStringList removeAtExit;

    QString FolderPath() const;  // the private folder, with '/'
    QString Folder() override { return noFolder ? QString() : FolderPath(); }
    CreateResult CreateNew(const QString& path) override;
    void RemoveAtExit(const QString& path) override { removeAtExit.append(path); }

private:
    QTemporaryDir dir_;
};

class FakeMessageBoxes final : public MessageBoxes {
public:
    struct Box {
        QWidget* owner;
        QString text;
        MsgIcon icon;
        MsgButtons buttons;
        QString title;  // as shown, the default already applied
    };
    struct Input {
        QWidget* owner;
        QString prompt;
        QString title;
        QString defaultText;
    };
    std::vector<Box> boxes;
    std::vector<Input> inputs;
    // Answers to Yes/No boxes, taken in order; an unanswered one gets No and
    // is counted in unansweredQuestions.
    std::deque<MsgAnswer> answers;
    int unansweredQuestions = 0;
    // Texts the input box returns, in order; none left means cancelled ("").
    std::deque<QString> typed;

protected:
    MsgAnswer DoShow(QWidget* owner, const QString& text, MsgIcon icon, MsgButtons buttons,
                     const QString& title) override;
    QString DoInputBox(QWidget* owner, const QString& prompt, const QString& title,
                       const QString& defaultText) override;
};

// Every dialog answers the next preset answer of its kind; none left means
// the user cancelled.
class FakeCommonDialogs final : public CommonDialogs {
public:
    struct FileCall {
        bool save;
        FileDialogRequest request;
    };
    struct FolderCall {
        QWidget* owner;
        QString title;
        QString startFolder;
    };
    std::vector<FileCall> fileCalls;
    std::vector<FolderCall> folderCalls;
    std::vector<QColor> colorCalls;  // the initial colour of each
    std::vector<QFont> fontCalls;    // the initial font of each
    std::deque<std::optional<QString>> fileAnswers;
    std::deque<std::optional<QString>> folderAnswers;
    std::deque<std::optional<QColor>> colorAnswers;
    std::deque<std::optional<QFont>> fontAnswers;

    std::optional<QString> OpenFile(const FileDialogRequest& request) override;
    std::optional<QString> SaveFile(const FileDialogRequest& request) override;
    std::optional<QString> PickFolder(QWidget* owner, const QString& title,
                                      const QString& startFolder) override;
    std::optional<QColor> PickColor(QWidget* owner, const QColor& initial) override;
    std::optional<QFont> PickFont(QWidget* owner, const QFont& initial) override;
};

class FakeFontDatabase final : public FontDatabase {
public:
    QStringList japanese;
    QString general;
    int queries = 0;

    QStringList JapaneseFamilies() override {
        ++queries;
        return japanese;
    }
    QString GeneralFont() override {
        ++queries;
        return general;
    }
};

}  // namespace glyphveil::test
