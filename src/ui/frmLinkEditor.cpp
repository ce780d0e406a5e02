/*
 * Edits one LINK element as four texts and records whether the user accepted them. The shared
 * dialog comes from LinkEditor(); Initialise empties it, the setters fill it, and after the run
 * Result() tells whether the getters hold wanted values. The widgets are the storage for the
 * texts, so setters and getters pass straight through to them. OK sets the result to true, while
 * reject and closeEvent set it to false.
 */
#include "ui/frmLinkEditor.h"

#include "core/PathHelpers.h"
#include "core/UserPrompts.h"
#include "platform/WindowHelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanel {

frmLinkEditor::frmLinkEditor(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmLinkEditor"));
    setWindowTitle(tr("Link properties"));

    cboRelationship = new QComboBox(this);
    cboRelationship->setObjectName(QStringLiteral("cboRelationship"));
    cboRelationship->setEditable(true);
    // By default Enter adds the typed text to an editable combo box's list, and this reused dialog
    // would carry it into later uses.
    cboRelationship->setInsertPolicy(QComboBox::NoInsert);
    // Typed text stays as typed: the items that fit it are offered in a pop-up, never filled in.
    cboRelationship->completer()->setCaseSensitivity(Qt::CaseSensitive);
    cboRelationship->completer()->setCompletionMode(QCompleter::PopupCompletion);
    // The first item added to an empty combo box becomes current, so "stylesheet" stands in the
    // box until Initialise or SetREL replaces it.
    cboRelationship->addItem(QStringLiteral("stylesheet"));

    cboType = new QComboBox(this);
    cboType->setObjectName(QStringLiteral("cboType"));
    cboType->setEditable(true);
    cboType->setInsertPolicy(QComboBox::NoInsert);
    // Typed text stays as typed: the items that fit it are offered in a pop-up, never filled in.
    cboType->completer()->setCaseSensitivity(Qt::CaseSensitive);
    cboType->completer()->setCompletionMode(QCompleter::PopupCompletion);
    cboType->addItem(QStringLiteral("text/css"));

    txtHRef = new QLineEdit(this);
    txtHRef->setObjectName(QStringLiteral("txtHRef"));
    cmdBrowse = new QPushButton(tr("..."), this);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse->setAccessibleName(tr("Browse for the file"));
    // Push buttons in a dialog are auto-default, so without this Enter in a text field could open
    // the file chooser instead of pressing OK.
    cmdBrowse->setAutoDefault(false);
    cmdBrowse->setFixedWidth(cmdBrowse->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmLinkEditor::Browse);

    txtTitle = new QLineEdit(this);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));

    cmdOK = new QPushButton(tr("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(tr("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // Set before accept(), so that a handler of the accepted signal already sees the final
        // result.
        m_result = true;
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &frmLinkEditor::reject);

    auto addLabel = [this](const QString &caption, QWidget *buddy) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(buddy);
        return label;
    };
    auto *grid = new QGridLayout;
    grid->addWidget(addLabel(tr("Relationship"), cboRelationship), 0, 0);
    grid->addWidget(cboRelationship, 0, 1, 1, 2);
    grid->addWidget(addLabel(tr("Hypertext Reference"), txtHRef), 1, 0);
    grid->addWidget(txtHRef, 1, 1);
    grid->addWidget(cmdBrowse, 1, 2);
    grid->addWidget(addLabel(tr("Type"), cboType), 2, 0);
    grid->addWidget(cboType, 2, 1, 1, 2);
    grid->addWidget(addLabel(tr("Title"), txtTitle), 3, 0);
    grid->addWidget(txtTitle, 3, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);

    // At least 420 pixels wide: a hint of 380 gives 420, a hint of 500 stays 500.
    resize(qMax(420, sizeHint().width()), sizeHint().height());
    setFixedSize(size());
    CentreForm(this);
}

frmLinkEditor::~frmLinkEditor() = default;

void frmLinkEditor::Initialise()
{
    // The page path and the chooser filter are not reset here; they stay until their setters are
    // called again.
    m_result = false;
    cboRelationship->setEditText(QString());
    cboType->setEditText(QString());
    txtHRef->clear();
    txtTitle->clear();
    CentreForm(this);
}

QString frmLinkEditor::REL() const
{
    // For an editable box this is the text in the edit field, whether or not the list contains it.
    return cboRelationship->currentText();
}
void frmLinkEditor::SetREL(const QString &rel)
{
    cboRelationship->setEditText(rel);
}
QString frmLinkEditor::HREF() const
{
    return txtHRef->text();
}
void frmLinkEditor::SetHREF(const QString &href)
{
    txtHRef->setText(href);
}
QString frmLinkEditor::LinkType() const
{
    return cboType->currentText();
}
void frmLinkEditor::SetLinkType(const QString &type)
{
    cboType->setEditText(type);
}
QString frmLinkEditor::Title() const
{
    return txtTitle->text();
}
void frmLinkEditor::SetTitle(const QString &title)
{
    txtTitle->setText(title);
}

// A cancelled chooser or an empty path leaves the reference untouched, and so does a file that
// does not exist, which is reported instead.
void frmLinkEditor::Browse()
{
    FileChooserRequest request;
    request.filter = m_dialogFilter;
    request.filterIndex = 1;
    const FileChooserResult chosen = Prompts().chooseOpenFile(request);
    if (!chosen.accepted || chosen.path.isEmpty())
        return;
    if (FileExists(chosen.path)) {
        // The reference is worked out against m_htmlFileRef, so SetHtmlFileRef has to come before
        // browsing.
        txtHRef->setText(GetRelativePath(chosen.path, m_htmlFileRef));
        return;
    }
    Prompts().beep();
    Prompts().message(tr("Could not file given file:") + chosen.path, tr("Error"), PromptIcon::Exclamation,
                      PromptButtons::Ok);
}

// Cancel and Esc both end here.
void frmLinkEditor::reject()
{
    m_result = false;
    QDialog::reject();
}

void frmLinkEditor::closeEvent(QCloseEvent *event)
{
    // Nothing clears this flag again; LinkEditor() reads it on its next call and replaces the
    // dialog.
    m_closedByCloseBox = true;
    m_result = false;
    QDialog::closeEvent(event);
}

frmLinkEditor &LinkEditor()
{
    static QPointer<frmLinkEditor> dialog;
    // Deleting clears the QPointer, so the next test makes a new dialog. References from earlier
    // calls end here, so fetch the dialog anew for each use.
    if (dialog && dialog->ClosedByCloseBox())
        delete dialog.data();
    if (!dialog) {
        dialog = new frmLinkEditor;
        // The dialog has no parent to delete it, and a widget must be gone before the application
        // object is.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, dialog.data(), &QObject::deleteLater);
    }
    return *dialog;
}

} // namespace corvanel
