/*
 * Lets code that asks the user run unattended. A test queues its answers first, the code under
 * test calls the overrides, and the test then reads what they recorded. Messages, open choosers
 * and save choosers each have their own queue, so planning order matters only within one kind.
 */
#pragma once

#include "core/UserPrompts.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

namespace corvanel::test {

// A scripted UserPrompts: records every call and returns planned answers in order. A message with no
// planned answer gets the first button's answer; a chooser with none is cancelled.
class FakePrompts : public UserPrompts {
public:
    struct Message {
        QString text;
        QString title;
        PromptIcon icon;
        PromptButtons buttons;
    };

    std::vector<Message> messages;
    std::vector<FileChooserRequest> openRequests;
    std::vector<FileChooserRequest> saveRequests;
    int beeps = 0;

    std::deque<PromptAnswer> answers;
    std::deque<FileChooserResult> openResults;
    std::deque<FileChooserResult> saveResults;

    void planAnswer(PromptAnswer a) { answers.push_back(a); }
    void planOpen(const QString &path, int filterIndex = 1)
    {
        openResults.push_back({ true, path, filterIndex });
    }
    void planSave(const QString &path, int filterIndex = 1)
    {
        saveResults.push_back({ true, path, filterIndex });
    }
    // Needed when a later chooser of the same kind is to succeed: planCancelledChooser(true), then
    // planSave(p), cancels the first save and gives p to the second.
    void planCancelledChooser(bool save)
    {
        (save ? saveResults : openResults).push_back(FileChooserResult {});
    }

    PromptAnswer message(const QString &text, const QString &title, PromptIcon icon,
                         PromptButtons buttons) override
    {
        messages.push_back({ text, title, icon, buttons });
        // A planned answer is returned as it is, without a check that the buttons offer it.
        if (!answers.empty()) {
            PromptAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        // With nothing planned, a YesNo question gets Yes, so a test of the refusal must plan its
        // answer.
        switch (buttons) {
        case PromptButtons::YesNo:
        case PromptButtons::YesNoCancel: return PromptAnswer::Yes;
        case PromptButtons::RetryCancel: return PromptAnswer::Retry;
        case PromptButtons::AbortRetryIgnore: return PromptAnswer::Abort;
        default: return PromptAnswer::Ok;
        }
    }
    void beep() override { ++beeps; }
    FileChooserResult chooseOpenFile(const FileChooserRequest &request) override
    {
        openRequests.push_back(request);
        return take(openResults);
    }
    FileChooserResult chooseSaveFile(const FileChooserRequest &request) override
    {
        saveRequests.push_back(request);
        return take(saveResults);
    }

    QStringList messageTexts() const
    {
        QStringList out;
        for (const auto &m : messages)
            out << m.text;
        return out;
    }

private:
    static FileChooserResult take(std::deque<FileChooserResult> &queue)
    {
        if (queue.empty())
            return {};
        // Copied before pop_front, which destroys the element that front refers to.
        FileChooserResult r = queue.front();
        queue.pop_front();
        return r;
    }
};

// Installs a FakePrompts for the lifetime of a test fixture member.
struct InstalledFakePrompts : FakePrompts {
    // The base is built before m_guard and destroyed after it, so the guard's pointer stays valid
    // for the guard's whole life.
    InstalledFakePrompts() : m_guard(this) { }

private:
    ScopedPrompts m_guard;
};

} // namespace corvanel::test
