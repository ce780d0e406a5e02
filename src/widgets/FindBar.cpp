#include "widgets/FindBar.h"

#include "core/TextHelpers.h"
#include "widgets/RichTextBox.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>

namespace corvanel {

namespace {

QString matchesText(qsizetype n)
{
    if (n == 0)
        return FindBar::tr("No matches");
    if (n == 1)
        return FindBar::tr("1 match");
    return FindBar::tr("%1 matches").arg(n);
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption, const QString &accessible)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(accessible);
    button->setAutoDefault(false);
    return button;
}

} // namespace

FindBar::FindBar(RichTextBox &box, ApplyChange apply, QWidget *parent)
    : QWidget(parent), m_box(box), m_apply(std::move(apply))
{
    setObjectName(QStringLiteral("FindBar"));
    setAccessibleName(tr("Find bar"));
    // As high as its two rows: the text above it takes the rest of the window.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    lblFind = new QLabel(tr("F&ind:"), this);
    lblFind->setObjectName(QStringLiteral("lblFind"));
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setAccessibleName(tr("Text to find"));
    txtFind->setClearButtonEnabled(true);
    txtFind->setMinimumWidth(120);
    lblFind->setBuddy(txtFind);
    cmdFindPrevious = makeButton(this, "cmdFindPrevious", tr("&Previous"), tr("Find previous"));
    cmdFindPrevious->setToolTip(tr("Find the previous match (Shift+F3)"));
    cmdFindNext = makeButton(this, "cmdFindNext", tr("&Next"), tr("Find next"));
    cmdFindNext->setToolTip(tr("Find the next match (F3)"));
    chkMatchCase = new QCheckBox(tr("Match &case"), this);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    chkMatchCase->setAccessibleName(tr("Match case"));
    chkWholeWord = new QCheckBox(tr("Whole w&ord"), this);
    chkWholeWord->setObjectName(QStringLiteral("chkWholeWord"));
    chkWholeWord->setAccessibleName(tr("Whole word"));
    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblCount->setAccessibleName(tr("Number of matches"));
    cmdClose = new QToolButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdCloseFind"));
    cmdClose->setAccessibleName(tr("Close the find bar"));
    cmdClose->setToolTip(tr("Close the find bar (Escape)"));
    cmdClose->setAutoRaise(true);
    const QIcon closeIcon = style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this);
    if (closeIcon.isNull())
        cmdClose->setText(QStringLiteral("\u00D7"));
    else
        cmdClose->setIcon(closeIcon);

    lblReplace = new QLabel(tr("Rep&lace with:"), this);
    lblReplace->setObjectName(QStringLiteral("lblReplace"));
    txtReplace = new QLineEdit(this);
    txtReplace->setObjectName(QStringLiteral("txtReplace"));
    txtReplace->setAccessibleName(tr("Replacement"));
    lblReplace->setBuddy(txtReplace);
    cmdReplace = makeButton(this, "cmdReplace", tr("&Replace"), tr("Replace"));
    cmdReplace->setToolTip(tr("Replace the selected match and find the next"));
    cmdReplaceAll = makeButton(this, "cmdReplaceAll", tr("Replace &all"), tr("Replace all"));
    cmdReplaceAll->setToolTip(tr("Replace every match; one Undo takes it back"));
    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setAccessibleName(tr("Find note"));

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 2, 2);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    grid->addWidget(lblFind, 0, 0);
    grid->addWidget(txtFind, 0, 1);
    grid->addWidget(cmdFindPrevious, 0, 2);
    grid->addWidget(cmdFindNext, 0, 3);
    grid->addWidget(chkMatchCase, 0, 4);
    grid->addWidget(chkWholeWord, 0, 5);
    grid->addWidget(cmdClose, 0, 7, Qt::AlignRight);
    grid->addWidget(lblReplace, 1, 0);
    grid->addWidget(txtReplace, 1, 1);
    grid->addWidget(cmdReplace, 1, 2);
    grid->addWidget(cmdReplaceAll, 1, 3);
    // The count and the note under the options, where they have the room of the row.
    auto *notes = new QHBoxLayout;
    notes->setSpacing(12);
    notes->addWidget(lblCount);
    notes->addWidget(lblNote, 1);
    grid->addLayout(notes, 1, 4, 1, 4);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(6, 1);
    setTabOrder(txtFind, cmdFindPrevious);
    setTabOrder(cmdFindPrevious, cmdFindNext);
    setTabOrder(cmdFindNext, chkMatchCase);
    setTabOrder(chkMatchCase, chkWholeWord);
    setTabOrder(chkWholeWord, txtReplace);
    setTabOrder(txtReplace, cmdReplace);
    setTabOrder(cmdReplace, cmdReplaceAll);
    setTabOrder(cmdReplaceAll, cmdClose);

    m_findNext = new QAction(tr("Fin&d next"), this);
    m_findNext->setObjectName(QStringLiteral("mnuEditFindNext"));
    m_findNext->setShortcut(QKeySequence(Qt::Key_F3));
    m_findPrevious = new QAction(tr("Find pre&vious"), this);
    m_findPrevious->setObjectName(QStringLiteral("mnuEditFindPrevious"));
    m_findPrevious->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    for (QAction *action : { m_findNext, m_findPrevious })
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_findNext, &QAction::triggered, this, [this] { FindNext(); });
    connect(m_findPrevious, &QAction::triggered, this, [this] { FindPrevious(); });

    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &FindBar::Close);

    connect(txtFind, &QLineEdit::textChanged, this, [this] {
        updateEnabling();
        findAsTyped();
    });
    connect(cmdFindPrevious, &QPushButton::clicked, this, [this] { FindPrevious(); });
    connect(cmdFindNext, &QPushButton::clicked, this, [this] { FindNext(); });
    connect(cmdReplace, &QPushButton::clicked, this, &FindBar::Replace);
    connect(cmdReplaceAll, &QPushButton::clicked, this, [this] { ReplaceAll(); });
    connect(cmdClose, &QToolButton::clicked, this, &FindBar::Close);
    for (QCheckBox *option : { chkMatchCase, chkWholeWord })
        connect(option, &QCheckBox::toggled, this, [this] { findAsTyped(); });
    // The count follows every change of the text while the bar is open.
    connect(&m_box, &RichTextBox::textChanged, this, [this] {
        if (isVisible())
            updateCount();
    });
    txtFind->installEventFilter(this);
    txtReplace->installEventFilter(this);

    updateEnabling();
    hide();
}

FindBar::~FindBar() = default;

TextFinder FindBar::Finder() const
{
    FindOptions options;
    options.matchCase = chkMatchCase->isChecked();
    options.wholeWord = chkWholeWord->isChecked();
    options.wrapAround = true;
    return TextFinder(txtFind->text(), options);
}

QString FindBar::Note() const
{
    return lblNote->text();
}

QString FindBar::CountText() const
{
    return lblCount->text();
}

void FindBar::Open()
{
    // A selection longer than anyone would type is no text to find (and would not fit the field).
    constexpr qsizetype LongestTaken = 1000;
    const QString selected = m_box.selLength() <= LongestTaken ? m_box.selText() : QString();
    if (!selected.isEmpty() && !selected.contains(QLatin1Char('\r'))
        && !selected.contains(QLatin1Char('\n'))) {
        // Taking the text searches from the selection's start: the selection is the match.
        txtFind->setText(selected);
    }
    show();
    txtFind->setFocus(Qt::ShortcutFocusReason);
    txtFind->selectAll();
    showNote(QString());
    updateCount();
}

void FindBar::Close()
{
    hide();
    m_box.setFocus(Qt::OtherFocusReason);
    emit closed();
}

bool FindBar::FindNext()
{
    return find(true, m_box.selStart() + m_box.selLength());
}

bool FindBar::FindPrevious()
{
    return find(false, m_box.selStart());
}

bool FindBar::find(bool forwards, qsizetype from)
{
    const TextFinder finder = Finder();
    if (finder.sought().isEmpty()) {
        Open();
        return false;
    }
    // F3 with the bar closed opens it (the keyboard stays where it is), so that its notes are seen.
    if (!isVisible())
        show();
    const QString text = m_box.text();
    const FindMatch match = forwards ? finder.findNext(text, from) : finder.findPrevious(text, from);
    if (!match.found()) {
        showNote(tr("Not found"));
        updateCount();
        return false;
    }
    m_box.setSelection(match.start, match.length);
    if (match.wrapped)
        showNote(forwards ? tr("Wrapped around to the start") : tr("Wrapped around to the end"));
    else
        showNote(QString());
    updateCount();
    return true;
}

void FindBar::findAsTyped()
{
    // Typing on in the find field keeps the match where it starts and lengthens it.
    if (txtFind->text().isEmpty()) {
        showNote(QString());
        updateCount();
        return;
    }
    find(true, m_box.selStart());
}

void FindBar::Replace()
{
    const TextFinder finder = Finder();
    if (finder.sought().isEmpty() || m_box.isReadOnly()) {
        Open();
        return;
    }
    const QString text = m_box.text();
    const qsizetype start = m_box.selStart();
    if (!finder.isMatchAt(text, start, m_box.selLength())) {
        // The first Replace shows what the next one replaces.
        FindNext();
        return;
    }
    const QString with = replacementText();
    m_apply({ start, text.mid(start, m_box.selLength()), with }, tr("Replace"));
    find(true, start + with.size());
}

qsizetype FindBar::ReplaceAll()
{
    const TextFinder finder = Finder();
    if (finder.sought().isEmpty() || m_box.isReadOnly()) {
        Open();
        return 0;
    }
    const QString text = m_box.text();
    const Replacement replacement = finder.replaceAll(text, replacementText());
    if (replacement.count == 0) {
        showNote(tr("Not found"));
        updateCount();
        return 0;
    }
    m_apply(replacement.change, tr("Replace all"));
    showNote(replacement.count == 1 ? tr("Replaced 1 match")
                                    : tr("Replaced %1 matches").arg(replacement.count));
    updateCount();
    return replacement.count;
}

QString FindBar::replacementText() const
{
    QString with = txtReplace->text();
    with.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    with.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    with.replace(QLatin1Char('\n'), NewLine());
    return with;
}

void FindBar::showNote(const QString &note)
{
    lblNote->setText(note);
}

void FindBar::updateCount()
{
    const TextFinder finder = Finder();
    if (finder.sought().isEmpty()) {
        lblCount->clear();
        return;
    }
    const QString text = m_box.text();
    const qsizetype total = finder.count(text);
    const qsizetype start = m_box.selStart();
    if (total > 0 && finder.isMatchAt(text, start, m_box.selLength()))
        lblCount->setText(tr("%1 of %2").arg(finder.countBefore(text, start) + 1).arg(total));
    else
        lblCount->setText(matchesText(total));
}

void FindBar::updateEnabling()
{
    const bool any = !txtFind->text().isEmpty();
    cmdFindPrevious->setEnabled(any);
    cmdFindNext->setEnabled(any);
    cmdReplace->setEnabled(any && !m_box.isReadOnly());
    cmdReplaceAll->setEnabled(any && !m_box.isReadOnly());
}

void FindBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    emit shownChanged(true);
}

void FindBar::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    emit shownChanged(false);
}

bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // Undo and Redo in the bar's fields walk the document's history (a Replace all just made is
        // what the user takes back), not the typing in the field.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
            || key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::Key_Y)) {
            event->ignore();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == txtReplace)
                Replace();
            else if (key->modifiers() & Qt::ShiftModifier)
                FindPrevious();
            else
                FindNext();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace corvanel
