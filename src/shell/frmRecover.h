#pragma once

#include "shell/RecoveryOffer.h"

#include <QDialog>

#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace corvanel {

// "Recover unsaved work": the copies a Corvanel that stopped left behind, one row each (file name,
// folder, time of the copy, the state of the file on disk), each with a check mark. Show
// differences shows the lines in which the current row's copy differs from its file now; Recover
// opens the checked copies as unsaved documents; Discard deletes the checked copies after asking;
// Later closes the dialog and keeps what is left for the next start. Recover and Discard keep the
// dialog open while copies are left. A thin view: the offer does the work.
class frmRecover : public QDialog {
    Q_OBJECT

public:
    frmRecover(RecoveryOffer &offer, RecoveryOffer::Opener open, QWidget *parent = nullptr);

    // The checked rows, as indexes into the offer's copies.
    std::vector<size_t> Checked() const;
    void SetChecked(size_t index, bool checked);
    void CheckAll();
    void ShowDifferences();
    void Recover();
    void Discard();

    QTreeWidget *lvwCopies = nullptr;
    QLabel *lblIntro = nullptr;
    QLabel *lblProblems = nullptr;
    QPlainTextEdit *txtDifferences = nullptr;
    QPushButton *cmdDifferences = nullptr;
    QPushButton *cmdRecover = nullptr;
    QPushButton *cmdDiscard = nullptr;
    QPushButton *cmdLater = nullptr;

private:
    void fill();
    void showFailures(const QStringList &failures);
    void updateButtons();

    RecoveryOffer &m_offer;
    RecoveryOffer::Opener m_open;
};

} // namespace corvanel
