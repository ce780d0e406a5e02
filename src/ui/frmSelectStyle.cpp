/*
 * Runs a modal-style picker in which an editable combo box, a preview box and a SelectStyleModel
 * are kept in step. BuildTagList hands the box's text and the page's styles to the model, then
 * showModel copies the outcome back into the widgets, so the tag has to be set before that call.
 * Preview text is looked up from whatever the combo box holds, on a list choice or a loss of
 * focus. OK, Cancel and the close box end in two flags that the caller reads afterwards.
 */
#include "ui/frmSelectStyle.h"

#include "document/HtmlDocument.h"
#include "platform/WindowHelpers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanel {

namespace {

// The preview box shows line breaks as its own.
QString ForDisplay(QString text)
{
    // Works on its own copy, so the caller's string keeps its CR LF pairs; "a\r\nb" (4 characters)
    // becomes "a\nb" (3), and a lone CR stays.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

// The page is held by reference, so it must outlive the dialog.
frmSelectStyle::frmSelectStyle(const HtmlDocument &page, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint),
      m_page(page)
{
    setObjectName(QStringLiteral("frmSelectStyle"));
    setWindowTitle(tr("Select Style"));

    auto *tagLabel = new QLabel(tr("Tag name:"), this);
    lblTagData = new QLabel(this);
    lblTagData->setObjectName(QStringLiteral("lblTagData"));
    // A name containing markup characters is shown literally instead of being rendered as rich
    // text.
    lblTagData->setTextFormat(Qt::PlainText);
    lblTagData->setMinimumWidth(180);

    auto *styleLabel = new QLabel(tr("Style:"), this);
    cboStyles = new QComboBox(this);
    cboStyles->setObjectName(QStringLiteral("cboStyles"));
    // Must come before the completer() and lineEdit() calls below: both return null while the box
    // is not editable.
    cboStyles->setEditable(true);
    cboStyles->setInsertPolicy(QComboBox::NoInsert);
    // Typed text stays as typed: the items that fit it are offered in a pop-up, never filled in.
    cboStyles->completer()->setCaseSensitivity(Qt::CaseSensitive);
    cboStyles->completer()->setCompletionMode(QCompleter::PopupCompletion);
    cboStyles->setDuplicatesEnabled(true);
    styleLabel->setBuddy(cboStyles);
    cboStyles->installEventFilter(this);
    cboStyles->lineEdit()->installEventFilter(this);
    // A choice from the list shows its preview; typing does not until the box loses the focus.
    connect(cboStyles, &QComboBox::activated, this, [this] { ShowPreview(); });

    fraStyleDefinition = new QGroupBox(tr("Style definition"), this);
    fraStyleDefinition->setObjectName(QStringLiteral("fraStyleDefinition"));
    txtStylePreview = new QPlainTextEdit(fraStyleDefinition);
    txtStylePreview->setObjectName(QStringLiteral("txtStylePreview"));
    txtStylePreview->setAccessibleName(tr("Style definition"));
    txtStylePreview->setReadOnly(true);
    txtStylePreview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtStylePreview->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab stops are set in pixels: with a space 4 pixels wide, a tab advances to the next multiple
    // of 16.
    txtStylePreview->setTabStopDistance(4
                                        * txtStylePreview->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    auto *frameLayout = new QVBoxLayout(fraStyleDefinition);
    frameLayout->addWidget(txtStylePreview);
    setPreview(SelectStyleModel::NotSelectedText());

    cmdOK = new QPushButton(tr("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(tr("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Keeps OK the default button even when Cancel takes the focus.
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmSelectStyle::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectStyle::reject);

    auto *fields = new QGridLayout;
    fields->addWidget(tagLabel, 0, 0);
    fields->addWidget(lblTagData, 0, 1);
    fields->addWidget(styleLabel, 1, 0);
    fields->addWidget(cboStyles, 1, 1);
    fields->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(fraStyleDefinition, 1);
    layout->addLayout(buttons);

    resize(380, 320);
    // Freezes the size set just above, so the order of the two calls matters.
    setFixedSize(size());
    CentreForm(this);
}

frmSelectStyle::~frmSelectStyle() = default;

void frmSelectStyle::BuildTagList()
{
    // Saved first because showModel clears the box; a notice placed there would otherwise be lost
    // before the model sees it.
    m_model.SetStyleBoxText(cboStyles->currentText());
    m_model.BuildTagList(m_page.Styles());
    showModel();
}

void frmSelectStyle::showModel()
{
    lblTagData->setText(m_model.TagName());
    cboStyles->clear();
    cboStyles->addItems(m_model.StyleChoices());
    // Comes last: clear() empties the edit text and adding items to an empty box selects the first
    // one.
    cboStyles->setEditText(m_model.StyleBoxText());
}

QString frmSelectStyle::StyleText() const
{
    return cboStyles->currentText();
}

// Updates box and model together; the preview stays as it is, since activated fires only for a
// user's choice.
void frmSelectStyle::SetStyleText(const QString &text)
{
    cboStyles->setEditText(text);
    m_model.SetStyleBoxText(text);
}

void frmSelectStyle::ShowPreview()
{
    setPreview(m_model.PreviewFor(cboStyles->currentText()));
}

void frmSelectStyle::setPreview(const QString &text)
{
    txtStylePreview->setPlainText(ForDisplay(text));
}

// Line breaks come back as LF, even where the definition had CR LF.
QString frmSelectStyle::PreviewText() const
{
    return txtStylePreview->toPlainText();
}

void frmSelectStyle::okClicked()
{
    // Set before accept(), which emits the signals whose receivers may read the result.
    m_result = true;
    accept();
}

void frmSelectStyle::reject()
{
    // Clears the result of an earlier OK, as the same dialog can be shown again.
    m_result = false;
    QDialog::reject();
}

void frmSelectStyle::showEvent(QShowEvent *event)
{
    m_closedByCloseBox = false;
    QDialog::showEvent(event);
}

void frmSelectStyle::closeEvent(QCloseEvent *event)
{
    // Set before the base handler, which calls reject() on a visible dialog; Cancel and Escape
    // reach reject() directly and leave this flag false.
    m_closedByCloseBox = true;
    m_result = false;
    QDialog::closeEvent(event);
}

bool frmSelectStyle::eventFilter(QObject *watched, QEvent *event)
{
    // The type test comes first because only then is the cast to QFocusEvent valid. Tabbing from a
    // typed name to OK therefore refreshes the preview, and the event still goes on to its widget.
    if (event->type() == QEvent::FocusOut && (watched == cboStyles || watched == cboStyles->lineEdit())
        && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
        ShowPreview(); // opening the box's own list is not leaving it
    return QDialog::eventFilter(watched, event);
}

} // namespace corvanel
