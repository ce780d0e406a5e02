#include "shell/TestSteps.h"

#include "core/UserPrompts.h"
#include "shell/frmHost.h"
#include "shell/frmRecover.h"
#include "widgets/RichTextBox.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace corvanel {

namespace {

// Pauses between steps, so that each one's work is done before the next begins.
constexpr int StepPauseMs = 100;

QWidget *keyboardTarget(frmHost &host)
{
    // The active document's text box (a newly opened style sheet has the keyboard in its list).
    if (DocumentWindow *active = host.ActiveDocument())
        if (auto *box = active->Widget()->findChild<RichTextBox *>())
            if (auto *editor = box->findChild<QAbstractScrollArea *>()) {
                editor->setFocus();
                return editor;
            }
    if (QWidget *focus = QApplication::focusWidget())
        return focus;
    if (DocumentWindow *active = host.ActiveDocument())
        return active->Widget()->focusWidget() ? active->Widget()->focusWidget() : active->Widget();
    return nullptr;
}

void typeText(frmHost &host, const QString &text)
{
    for (const QChar c : text) {
        QWidget *target = keyboardTarget(host);
        if (!target)
            return;
        const bool newLine = c == QLatin1Char('\n');
        const int key = newLine ? int(Qt::Key_Return) : 0;
        const QString keyText = newLine ? QStringLiteral("\r") : QString(c);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, keyText);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, keyText);
        QApplication::sendEvent(target, &release);
    }
}

void runFrom(QPointer<frmHost> host, std::shared_ptr<QStringList> steps)
{
    if (!host || steps->isEmpty())
        return;
    const QString step = steps->takeFirst();
    int pause = StepPauseMs;
    if (step.startsWith(QStringLiteral("type:"))) {
        typeText(*host, step.mid(5).replace(QStringLiteral("\\n"), QStringLiteral("\n")));
    } else if (step.startsWith(QStringLiteral("wait:"))) {
        pause = qMax(0, step.mid(5).toInt());
    } else if (step == QStringLiteral("save")) {
        host->SaveActiveDocument();
    } else if (step == QStringLiteral("exit")) {
        host->Exit();
    }
    QTimer::singleShot(pause, host, [host, steps] { runFrom(host, steps); });
}

} // namespace

TestSteps TestSteps::FromEnvironment()
{
    TestSteps steps;
    const QString text = qEnvironmentVariable("CORVANEL_TEST_STEPS");
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QStringLiteral("recovery:")))
            steps.m_recoveryAnswer = line.mid(9).trimmed();
        else
            steps.m_steps.push_back(line);
    }
    return steps;
}

ModalHandler TestSteps::RecoveryAnswer() const
{
    if (m_recoveryAnswer.isEmpty())
        return {};
    const QString answer = m_recoveryAnswer;
    return [answer](QDialog &dialog) {
        auto *recover = qobject_cast<frmRecover *>(&dialog);
        if (!recover)
            return int(QDialog::Rejected);
        if (answer == QStringLiteral("recover")) {
            recover->Recover();
        } else if (answer == QStringLiteral("discard")) {
            // The question Discard asks is answered Yes.
            class Yes : public UserPrompts {
            public:
                PromptAnswer message(const QString &, const QString &, PromptIcon, PromptButtons) override
                {
                    return PromptAnswer::Yes;
                }
                void beep() override { }
                FileChooserResult chooseOpenFile(const FileChooserRequest &) override { return {}; }
                FileChooserResult chooseSaveFile(const FileChooserRequest &) override { return {}; }
            } yes;
            const ScopedPrompts installed(&yes);
            recover->CheckAll();
            recover->Discard();
        }
        return recover->result();
    };
}

void TestSteps::Run(frmHost &host) const
{
    if (m_steps.isEmpty())
        return;
    auto steps = std::make_shared<QStringList>(m_steps);
    QPointer<frmHost> target(&host);
    QTimer::singleShot(StepPauseMs, &host, [target, steps] { runFrom(target, steps); });
}

} // namespace corvanel
