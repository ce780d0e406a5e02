#pragma once

#include "platform/ModalRunner.h"

#include <QString>
#include <QStringList>

namespace corvanel {

class frmHost;

// Corvanel's own tests start the real program and drive it from outside through one environment
// variable, CORVANEL_TEST_STEPS: steps, one a line, run in order once the start is over.
//
//   recovery:recover | recovery:discard | recovery:later
//                     the answer to "Recover unsaved work" for every copy offered (this step is
//                     taken when the dialog shows, before the others)
//   type:TEXT         types TEXT, key by key, into the active document's text box (else where the keyboard is) ("\n" in TEXT is Return)
//   wait:MS           waits MS milliseconds
//   save              File, Save in the active document
//   exit              File, Exit
//
// Without the variable (as users start Corvanel) nothing of this runs.
class TestSteps {
public:
    static TestSteps FromEnvironment();

    bool IsEmpty() const { return m_recoveryAnswer.isEmpty() && m_steps.isEmpty(); }
    // Answers the recovery dialog as the steps say; an empty handler when they say nothing of it.
    ModalHandler RecoveryAnswer() const;
    // Runs the other steps one after another, from the event loop.
    void Run(frmHost &host) const;

private:
    QString m_recoveryAnswer;
    QStringList m_steps;
};

} // namespace corvanel
