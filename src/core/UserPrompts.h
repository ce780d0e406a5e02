#pragma once

#include <QString>

namespace corvanel {

enum class PromptIcon { None, Critical, Question, Exclamation, Information };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class PromptAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

// An open or save file chooser request. The filter is "description|pattern|description|pattern...";
// filterIndex is the 1-based pair preselected.
struct FileChooserRequest {
    QString title;
    QString filter;
    int filterIndex = 1;
    QString initialDir;
    QString fileName;
};

struct FileChooserResult {
    bool accepted = false; // false when the user cancelled
    QString path;
    int filterIndex = 1;
};

// The message boxes, the beep and the file choosers that Corvanel's logic uses. The Qt implementation
// lives in platform/; tests install a scripted fake.
class UserPrompts {
public:
    virtual ~UserPrompts() = default;
    virtual PromptAnswer message(const QString &text, const QString &title, PromptIcon icon,
                                 PromptButtons buttons) = 0;
    virtual void beep() = 0;
    virtual FileChooserResult chooseOpenFile(const FileChooserRequest &request) = 0;
    virtual FileChooserResult chooseSaveFile(const FileChooserRequest &request) = 0;
};

// The prompts the program uses. Until one is installed, a silent implementation answers every
// message with its first button (Ok or Yes) and cancels every chooser.
UserPrompts &Prompts();
// Installs prompts (not owned); nullptr restores the silent implementation. Returns the previous one.
UserPrompts *SetPrompts(UserPrompts *prompts);

// Installs prompts for the lifetime of the guard (tests).
class ScopedPrompts {
public:
    explicit ScopedPrompts(UserPrompts *prompts) : m_previous(SetPrompts(prompts)) { }
    ~ScopedPrompts() { SetPrompts(m_previous); }
    ScopedPrompts(const ScopedPrompts &) = delete;
    ScopedPrompts &operator=(const ScopedPrompts &) = delete;

private:
    UserPrompts *m_previous;
};

} // namespace corvanel
