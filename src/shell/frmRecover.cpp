#include "shell/frmRecover.h"

#include "core/TextHelpers.h"
#include "core/UserPrompts.h"

#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvanel {

namespace {

constexpr int IndexRole = Qt::UserRole;

} // namespace

frmRecover::frmRecover(RecoveryOffer &offer, RecoveryOffer::Opener open, QWidget *parent)
    : QDialog(parent), m_offer(offer), m_open(std::move(open))
{
    setObjectName(QStringLiteral("frmRecover"));
    setWindowTitle(tr("Recover unsaved work"));

    lblIntro = new QLabel(tr("Corvanel stopped before these documents were saved. Check the copies to "
                             "recover or to discard; the files on disk stay as they are until you save. "
                             "Later keeps the copies for the next start."),
                          this);
    lblIntro->setObjectName(QStringLiteral("lblIntro"));
    lblIntro->setWordWrap(true);

    lvwCopies = new QTreeWidget(this);
    lvwCopies->setObjectName(QStringLiteral("lvwCopies"));
    lvwCopies->setAccessibleName(tr("Copies of unsaved work"));
    lvwCopies->setRootIsDecorated(false);
    lvwCopies->setUniformRowHeights(true);
    lvwCopies->setHeaderLabels({ tr("File"), tr("Folder"), tr("Copy made"), tr("File on disk") });
    lvwCopies->header()->setStretchLastSection(true);

    lblProblems = new QLabel(this);
    lblProblems->setObjectName(QStringLiteral("lblProblems"));
    lblProblems->setWordWrap(true);
    lblProblems->setTextFormat(Qt::PlainText);
    lblProblems->setAccessibleName(tr("Problems"));

    auto *differencesLabel = new QLabel(tr("&Differences from the file on disk:"), this);
    txtDifferences = new QPlainTextEdit(this);
    txtDifferences->setObjectName(QStringLiteral("txtDifferences"));
    txtDifferences->setReadOnly(true);
    txtDifferences->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtDifferences->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    differencesLabel->setBuddy(txtDifferences);
    txtDifferences->setAccessibleName(tr("Differences from the file on disk"));

    cmdDifferences = new QPushButton(tr("&Show differences"), this);
    cmdDifferences->setObjectName(QStringLiteral("cmdDifferences"));
    cmdRecover = new QPushButton(tr("&Recover"), this);
    cmdRecover->setObjectName(QStringLiteral("cmdRecover"));
    cmdDiscard = new QPushButton(tr("&Discard"), this);
    cmdDiscard->setObjectName(QStringLiteral("cmdDiscard"));
    cmdLater = new QPushButton(tr("&Later"), this);
    cmdLater->setObjectName(QStringLiteral("cmdLater"));
    for (QPushButton *button : { cmdDifferences, cmdRecover, cmdDiscard, cmdLater }) {
        button->setAutoDefault(false);
        button->setAccessibleName(button->text().remove(QLatin1Char('&')));
    }
    cmdRecover->setDefault(true);

    connect(cmdDifferences, &QPushButton::clicked, this, &frmRecover::ShowDifferences);
    connect(cmdRecover, &QPushButton::clicked, this, &frmRecover::Recover);
    connect(cmdDiscard, &QPushButton::clicked, this, &frmRecover::Discard);
    connect(cmdLater, &QPushButton::clicked, this, &QDialog::reject);
    connect(lvwCopies, &QTreeWidget::itemChanged, this, &frmRecover::updateButtons);
    connect(lvwCopies, &QTreeWidget::currentItemChanged, this, [this] {
        txtDifferences->clear();
        updateButtons();
    });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdDifferences);
    buttons->addStretch();
    buttons->addWidget(cmdRecover);
    buttons->addWidget(cmdDiscard);
    buttons->addWidget(cmdLater);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblIntro);
    layout->addWidget(lvwCopies, 2);
    layout->addWidget(lblProblems);
    layout->addWidget(differencesLabel);
    layout->addWidget(txtDifferences, 1);
    layout->addLayout(buttons);

    fill();
    resize(820, 460);
}

void frmRecover::fill()
{
    const QSignalBlocker block(lvwCopies);
    lvwCopies->clear();
    const auto &copies = m_offer.Copies();
    QStringList problems = m_offer.Problems();
    for (size_t i = 0; i < copies.size(); ++i) {
        const RecoveryOffer::Offered &copy = copies[i];
        auto *item = new QTreeWidgetItem(
            lvwCopies, { copy.fileNameShown(), copy.folderShown(), copy.timeShown(), copy.stateShown() });
        item->setData(0, IndexRole, qulonglong(i));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The copies that can be recovered are checked; the others wait for the user's word.
        item->setCheckState(0, copy.recoverable() ? Qt::Checked : Qt::Unchecked);
        item->setToolTip(0, QDir::toNativeSeparators(copy.path));
        item->setToolTip(3, copy.recoverable() ? copy.stateShown() : copy.read.reason);
        if (!copy.recoverable())
            problems.push_back(tr("The copy %1 cannot be recovered: %2")
                                   .arg(QDir::toNativeSeparators(copy.path), copy.read.reason));
    }
    for (int column = 0; column < 4; ++column)
        lvwCopies->resizeColumnToContents(column);
    if (lvwCopies->topLevelItemCount() > 0)
        lvwCopies->setCurrentItem(lvwCopies->topLevelItem(0));
    lblProblems->setText(problems.join(QLatin1Char('\n')));
    lblProblems->setVisible(!problems.isEmpty());
    txtDifferences->clear();
    updateButtons();
}

std::vector<size_t> frmRecover::Checked() const
{
    std::vector<size_t> checked;
    for (int row = 0; row < lvwCopies->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = lvwCopies->topLevelItem(row);
        if (item->checkState(0) == Qt::Checked)
            checked.push_back(size_t(item->data(0, IndexRole).toULongLong()));
    }
    return checked;
}

void frmRecover::SetChecked(size_t index, bool checked)
{
    for (int row = 0; row < lvwCopies->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = lvwCopies->topLevelItem(row);
        if (size_t(item->data(0, IndexRole).toULongLong()) == index)
            item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
}

void frmRecover::CheckAll()
{
    for (int row = 0; row < lvwCopies->topLevelItemCount(); ++row)
        lvwCopies->topLevelItem(row)->setCheckState(0, Qt::Checked);
}

void frmRecover::updateButtons()
{
    const std::vector<size_t> checked = Checked();
    bool anyRecoverable = false;
    for (size_t index : checked)
        anyRecoverable = anyRecoverable || m_offer.Copies()[index].recoverable();
    cmdRecover->setEnabled(anyRecoverable);
    cmdDiscard->setEnabled(!checked.empty());
    cmdDifferences->setEnabled(lvwCopies->currentItem() != nullptr);
}

void frmRecover::ShowDifferences()
{
    const QTreeWidgetItem *item = lvwCopies->currentItem();
    if (!item)
        return;
    const QStringList lines = m_offer.Differences(size_t(item->data(0, IndexRole).toULongLong()));
    txtDifferences->setPlainText(lines.join(QLatin1Char('\n')));
}

void frmRecover::showFailures(const QStringList &failures)
{
    if (failures.isEmpty())
        return;
    Prompts().beep();
    Prompts().message(failures.join(NewLine()), windowTitle(), PromptIcon::Exclamation, PromptButtons::Ok);
}

void frmRecover::Recover()
{
    const QStringList failures = m_offer.Recover(Checked(), m_open);
    fill();
    showFailures(failures);
    if (m_offer.IsEmpty())
        accept();
}

void frmRecover::Discard()
{
    const std::vector<size_t> checked = Checked();
    if (checked.empty())
        return;
    Prompts().beep();
    const PromptAnswer answer = Prompts().message(
        tr("Discard the checked copies of unsaved work (%1)? What they hold is lost.").arg(checked.size()),
        windowTitle(), PromptIcon::Question, PromptButtons::YesNo);
    if (answer != PromptAnswer::Yes)
        return;
    const QStringList failures = m_offer.Discard(checked);
    fill();
    showFailures(failures);
    if (m_offer.IsEmpty())
        accept();
}

} // namespace corvanel
