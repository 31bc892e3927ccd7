// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <functional>
#include <memory>

namespace glyphveil {

class BackgroundTask;
class Clipboard;
class PollTimer;
class cIniControl;

// What the watcher asks of its window: slide the prompt in or out.
class PromptView {
public:
    virtual ~PromptView() = default;
    virtual void ShowPrompt() = 0;
    virtual void HidePrompt() = 0;
};

// The clipboard agent's decisions, without any window: once a tick it looks
// at the clipboard text and, when a new text holds a mail address, asks
// through the prompt or (always-convert mode) converts it at once and puts
// the result back. A text is examined once: the same text raises nothing new
// until another text, or none, has been on the clipboard in between. The text
// on the clipboard when the agent starts is never examined: it was copied
// before anybody asked the agent to watch.
class AgentWatcher {
public:
    // A larger text is left alone: converting it would stall the desktop for
    // nothing anybody pastes into a page.
    static constexpr qsizetype kMaxTextLength = 10 * 1024 * 1024;
    // Texts up to this long are looked at and converted within the tick (a
    // few milliseconds); longer ones on a worker, so that the prompt and the
    // tray menu keep answering meanwhile. The clipboard is looked at again
    // once the worker is done, and a text copied since is never replaced.
    static constexpr qsizetype kAtOnceUpTo = 64 * 1024;

    using Converter = std::function<QString(const QString&)>;
    using AddressTest = std::function<bool(const QString&)>;

    // Converter and address test default to the program's own (the engine
    // with the agent's settings, the mail-address detector).
    AgentWatcher(Clipboard& clipboard, PromptView& prompt, PollTimer& timer,
                 const cIniControl& settings, Converter convert = {},
                 AddressTest holdsAddress = {});
    // Waits for a text the worker is converting; its result is dropped.
    ~AgentWatcher();

    // Start: the enabled state and always-convert mode from the settings.
    void Load();
    // End: both written back ("True"/"False"); false when a write failed.
    bool Unload();

    bool AutoConvert() const { return autoConvert_; }
    void SetAutoConvert(bool on);
    // The agent is active (the poll runs).
    bool TimerEnabled() const;
    void SetTimerEnabled(bool on);

    bool PromptShown() const { return promptShown_; }
    const QString& LastText() const { return lastText_; }

    // One poll.
    void Tick();
    // A click on the prompt: 0 Yes, 1 No. Yes converts the text the address
    // was found in only while the clipboard still holds exactly that text
    // (looked at right before writing): a text copied since, one too large to
    // look at, or no text at all is never replaced. False when Yes wrote
    // nothing for that reason.
    bool Answer(int button);

    // Where the platform says when the clipboard changes, a tick reads the
    // clipboard only after such a notice (or after its own state asks for a
    // fresh look); the outcome is the same as reading every second.
    void UseChangeNotices(bool on);
    bool UsesChangeNotices() const { return useNotices_; }
    void ClipboardChanged() { needsRead_ = true; }
    // Clipboard reads so far (for tests and the idle benchmark).
    int Reads() const { return reads_; }
    // A long text is still being looked at or converted by the worker.
    bool Busy() const { return busy_; }

private:
    enum class Read { NoText, Text, Skip };
    Read ReadClipboard(QString& text);
    void WriteBack(const QString& text);
    bool StillOnClipboard(const QString& text);

    // What a look at a text found; late when the worker took it.
    struct Look {
        bool holdsAddress = false;
        QString converted;  // when asked for and an address was found
        bool late = false;
    };
    // Looks for an address in text (and converts it when convert is set),
    // then calls then: at once for a short text, from the worker for a long.
    void LookAt(const QString& text, bool convert, std::function<void(const Look&)> then);
    // The conversion as it is to be done now, safe to run on the worker.
    Converter ConverterForNow() const;

    Clipboard& clipboard_;
    PromptView& prompt_;
    PollTimer& timer_;
    const cIniControl& settings_;
    Converter convert_;
    AddressTest holdsAddress_;

    bool autoConvert_ = false;
    bool promptShown_ = false;
    // Until the first look: what is on the clipboard then is only remembered.
    bool firstLook_ = true;
    QString lastText_;
    // The text the prompt asks about (lastText_ moves on in always-convert
    // mode while a prompt stays up).
    QString promptText_;
    bool useNotices_ = false;
    bool needsRead_ = true;
    int reads_ = 0;
    std::unique_ptr<BackgroundTask> worker_;
    bool busy_ = false;
};

}  // namespace glyphveil
