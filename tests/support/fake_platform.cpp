// SPDX-License-Identifier: MIT
#include "tests/support/fake_platform.h"

#include <QFile>
#include <QFileInfo>

namespace glyphveil::test {
namespace {

// Hands out the preset answers of one kind in order. An empty queue and a queued nullopt both come
// back as nullopt, which the dialog fakes pass on as a cancelled dialog. The front answer is moved
// out before pop_front destroys it.
template <typename T>
std::optional<T> TakeNext(std::deque<std::optional<T>>& answers) {
    if (answers.empty()) return std::nullopt;
    std::optional<T> next = std::move(answers.front());
    answers.pop_front();
    return next;
}

}  // namespace

void FakeClipboard::Clear() {
    // Each call is counted, and the text is dropped, so HasText answers false until the next
    // successful SetText.
    ++clears;
    text.reset();
}

bool FakeClipboard::SetText(const QString& newText) {
    // A write is counted even when failWrites refuses it, and a refused write leaves the earlier
    // text on the clipboard.
    ++writes;
    if (failWrites) return false;
    text = newText;
    return true;
}

bool FakeDocumentOpener::Open(const QString& target) {
    // Each target is recorded whether or not the open is made to succeed.
    opened.append(target);
    return succeed;
}

std::optional<ProgramStarter::ProcessId> FakeProgramStarter::Start(const QString& program,
                                                                   const QStringList& arguments,
                                                                   const QString& workingFolder) {
    // The call is recorded before the failure check, so failed starts also appear in starts.
    starts.push_back({program, arguments, workingFolder});
    if (!startSucceeds) return std::nullopt;
    // The id is 1000 plus the number of calls so far, failed ones included: the first start gets
    // 1001 and the second 1002.
    return static_cast<ProcessId>(1000 + starts.size());
}

bool FakeProgramStarter::IsRunning(ProcessId) {
    // polls counts every call for every process id. With runningPolls at 2, the first two calls
    // answer true and the third false. onPoll runs after the count goes up, so it can read the
    // current poll number.
    ++polls;
    if (onPoll) onPoll();
    return polls <= runningPolls;
}

QString FakeTempFiles::FolderPath() const { return dir_.path() + u'/'; }

TempFiles::CreateResult FakeTempFiles::CreateNew(const QString& path) {
    if (failCreates) return CreateResult::Failed;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return CreateResult::Created;
    // NewOnly makes the open fail on any existing path. A symbolic link counts as existing even
    // when it points nowhere, so it gives Exists rather than Failed.
    const QFileInfo existing(path);
    return existing.exists() || existing.isSymLink() ? CreateResult::Exists : CreateResult::Failed;
}

MsgAnswer FakeMessageBoxes::DoShow(QWidget* owner, const QString& text, MsgIcon icon,
                                   MsgButtons buttons, const QString& title) {
    boxes.push_back({owner, text, icon, buttons, title});
    // Boxes with only an OK button never take a preset answer. Only question boxes draw from
    // answers.
    if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
    if (answers.empty()) {
        ++unansweredQuestions;
        return MsgAnswer::No;
    }
    const MsgAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

QString FakeMessageBoxes::DoInputBox(QWidget* owner, const QString& prompt, const QString& title,
                                     const QString& defaultText) {
    inputs.push_back({owner, prompt, title, defaultText});
    // With nothing queued the result is an empty string, the same as a cancelled input box.
    if (typed.empty()) return {};
    QString answer = typed.front();
    typed.pop_front();
    return answer;
}

std::optional<QString> FakeCommonDialogs::OpenFile(const FileDialogRequest& request) {
    // OpenFile and SaveFile draw from one fileAnswers queue, so answers are taken in call order
    // across both. The save flag tells the recorded calls apart.
    fileCalls.push_back({false, request});
    return TakeNext(fileAnswers);
}

std::optional<QString> FakeCommonDialogs::SaveFile(const FileDialogRequest& request) {
    fileCalls.push_back({true, request});
    return TakeNext(fileAnswers);
}

std::optional<QString> FakeCommonDialogs::PickFolder(QWidget* owner, const QString& title,
                                                     const QString& startFolder) {
    folderCalls.push_back({owner, title, startFolder});
    return TakeNext(folderAnswers);
}

std::optional<QColor> FakeCommonDialogs::PickColor(QWidget*, const QColor& initial) {
    colorCalls.push_back(initial);
    return TakeNext(colorAnswers);
}

std::optional<QFont> FakeCommonDialogs::PickFont(QWidget*, const QFont& initial) {
    fontCalls.push_back(initial);
    return TakeNext(fontAnswers);
}

}  // namespace glyphveil::test
