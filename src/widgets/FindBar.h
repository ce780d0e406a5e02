#pragma once

#include "core/TextChange.h"
#include "core/TextFinder.h"

#include <QString>
#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace corvanel {

class RichTextBox;

// The find bar under a window's text box: the text to find and its replacement, Previous, Next,
// "Match case", "Whole word", Replace and Replace all, the number of matches and a note (wrapped
// around, not found, how many were replaced). Hidden until Edit, Find opens it; Escape closes it and
// gives the keyboard back to the text box.
//
// Finding selects the match in the box. The bar never changes the box itself: a replacement goes
// to `apply`, which makes it one step of the document's history (the box then shows it, as it shows
// every change of its document). Replace all is a single change from the first match to the end of
// the last, so one Undo takes it back.
class FindBar : public QWidget {
    Q_OBJECT

public:
    // Makes the change one step of the document's history, named stepName ("Replace all").
    using ApplyChange = std::function<void(const TextChange &change, const QString &stepName)>;

    FindBar(RichTextBox &box, ApplyChange apply, QWidget *parent = nullptr);
    ~FindBar() override;

    // Shows the bar with the keyboard in the find field, its text selected. A selection in the box
    // that stays on one line (and is no longer than a thousand characters) becomes the text to find.
    void Open();
    // Hides the bar; the keyboard goes back to the text box.
    void Close();

    // The next match after the selection, and the last one before it; past the end (or the start)
    // the search goes on from the other end and says so. Without a text to find they open the bar.
    // True when a match is selected.
    bool FindNext();
    bool FindPrevious();
    // Replaces the selection when it is a match, then selects the next match.
    void Replace();
    // Replaces every match as one change; returns their number.
    qsizetype ReplaceAll();

    // The finder as the bar's fields and options stand.
    TextFinder Finder() const;
    // "3 matches", "2 of 3", "No matches"; empty without a text to find.
    QString CountText() const;
    // The last note: wrapped around, not found, replaced.
    QString Note() const;

    // F3 and Shift+F3 ("mnuEditFindNext", "mnuEditFindPrevious"): the window adds them to its Edit
    // menu and to itself, so that their keys work wherever its keyboard focus is.
    QAction *findNextAction() const { return m_findNext; }
    QAction *findPreviousAction() const { return m_findPrevious; }

    QLineEdit *findField() const { return txtFind; }
    QLineEdit *replaceField() const { return txtReplace; }
    QCheckBox *matchCaseBox() const { return chkMatchCase; }
    QCheckBox *wholeWordBox() const { return chkWholeWord; }

signals:
    // The bar was closed.
    void closed();
    // The bar was shown or hidden (its owner may place it anew).
    void shownChanged(bool shown);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool find(bool forwards, qsizetype from);
    void findAsTyped();
    void showNote(const QString &note);
    void updateCount();
    void updateEnabling();
    // The replacement with the line breaks of the box (CR LF).
    QString replacementText() const;

    RichTextBox &m_box;
    ApplyChange m_apply;

    QLabel *lblFind;
    QLineEdit *txtFind;
    QPushButton *cmdFindPrevious;
    QPushButton *cmdFindNext;
    QCheckBox *chkMatchCase;
    QCheckBox *chkWholeWord;
    QLabel *lblCount;
    QToolButton *cmdClose;
    QLabel *lblReplace;
    QLineEdit *txtReplace;
    QPushButton *cmdReplace;
    QPushButton *cmdReplaceAll;
    QLabel *lblNote;

    QAction *m_findNext;
    QAction *m_findPrevious;
};

} // namespace corvanel
