/*
 * Edits one META element as an attribute type, that attribute's value and a content text. Four
 * mutually exclusive options stand for the type, each with its own value list, and the checked
 * option decides which list MetaVal and SetMetaVal work on. The order of calls therefore matters:
 * Initalise, then SetMetaType, then SetMetaVal. The fourth option stays hidden until SetMetaType
 * gets a type the other three don't cover. OK sets the result to true, while reject and closeEvent
 * set it to false.
 */
#include "ui/frmMetaTagProperties.h"

#include "platform/WindowHelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>

namespace corvanel {

namespace {

// An editable box whose list is kept sorted without regard to case. Typed text is taken as it is:
// the items that fit it are offered in a pop-up, never filled in ("Key" stays "Key").
QComboBox *sortedValueList(QWidget *parent, const QString &name, QStringList items)
{
    // The completer exists only once the box is editable, so setEditable has to come before the
    // completer calls.
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->completer()->setCaseSensitivity(Qt::CaseSensitive);
    box->completer()->setCompletionMode(QCompleter::PopupCompletion);
    // Ignoring case puts "Rating" before "RDU"; a plain comparison would reverse them, because
    // capital D sorts before small a. The list is passed by value, so the caller's copy keeps its
    // order.
    std::stable_sort(items.begin(), items.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    box->addItems(items);
    // Adding items to an empty box makes the first one current and shows it, so the text is
    // emptied afterwards.
    box->setEditText(QString());
    return box;
}

} // namespace

frmMetaTagProperties::frmMetaTagProperties(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMetaTagProperties"));
    setWindowTitle(tr("Meta tag properties"));

    fraAttributeType = new QGroupBox(tr("Attribute Type"), this);
    Option1 = new QRadioButton(tr("HTTP-Equiv"), fraAttributeType);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(tr("Name"), fraAttributeType);
    Option2->setObjectName(QStringLiteral("Option2"));
    // Radio buttons with the same parent exclude one another, and checking one at the start means
    // there is a choice from then on.
    Option1->setChecked(true);
    cboHTTP = sortedValueList(
        fraAttributeType, QStringLiteral("cboHTTP"),
        { QStringLiteral("Cache-Control"), QStringLiteral("Content-Language"), QStringLiteral("Content-type"),
          QStringLiteral("Expires"), QStringLiteral("Ext-cache"), QStringLiteral("PICS-Label"),
          QStringLiteral("Refresh"), QStringLiteral("Vary"), QStringLiteral("Window-target") });
    cboName = sortedValueList(fraAttributeType, QStringLiteral("cboName"),
                              { QStringLiteral("Apple META tags"),
                                QStringLiteral("Author"),
                                QStringLiteral("Category"),
                                QStringLiteral("Charset"),
                                QStringLiteral("Classification"),
                                QStringLiteral("Copyright"),
                                QStringLiteral("Description"),
                                QStringLiteral("Dublin Core"),
                                QStringLiteral("Formatter"),
                                QStringLiteral("Generator"),
                                QStringLiteral("HTdig"),
                                QStringLiteral("HTdig notification"),
                                QStringLiteral("IBM"),
                                QStringLiteral("Keywords"),
                                QStringLiteral("Kodak"),
                                QStringLiteral("Locale"),
                                QStringLiteral("Microsoft Word"),
                                QStringLiteral("Product"),
                                QStringLiteral("Rating"),
                                QStringLiteral("RDU"),
                                QStringLiteral("Robots"),
                                QStringLiteral("SHOE"),
                                QStringLiteral("SIC87"),
                                QStringLiteral("VW96.ObjectType") });
    optCharset = new QRadioButton(tr("Charset"), fraAttributeType);
    optCharset->setObjectName(QStringLiteral("optCharset"));
    cboCharset = sortedValueList(
        fraAttributeType, QStringLiteral("cboCharset"),
        { QStringLiteral("utf-8"), QStringLiteral("windows-1252"), QStringLiteral("iso-8859-1") });
    // Made without a caption, since SetMetaType supplies it from the type it is given. Even while
    // hidden, the button belongs to the same exclusive group as the others.
    optOther = new QRadioButton(fraAttributeType);
    optOther->setObjectName(QStringLiteral("optOther"));
    cboOther = sortedValueList(fraAttributeType, QStringLiteral("cboOther"), {});
    optOther->hide();
    cboOther->hide();
    // Each list stands beside the option it belongs to and carries its name.
    cboHTTP->setAccessibleName(Option1->text());
    cboName->setAccessibleName(Option2->text());
    cboCharset->setAccessibleName(optCharset->text());
    // The clicked signal comes from user action and not from setChecked, which is why Initalise
    // and SetMetaType call EnableValueLists themselves.
    for (QRadioButton *option : { Option1, Option2, optCharset, optOther })
        connect(option, &QRadioButton::clicked, this, &frmMetaTagProperties::EnableValueLists);

    auto *frameGrid = new QGridLayout(fraAttributeType);
    frameGrid->addWidget(Option1, 0, 0);
    frameGrid->addWidget(cboHTTP, 0, 1);
    frameGrid->addWidget(Option2, 1, 0);
    frameGrid->addWidget(cboName, 1, 1);
    frameGrid->addWidget(optCharset, 2, 0);
    frameGrid->addWidget(cboCharset, 2, 1);
    frameGrid->addWidget(optOther, 3, 0);
    frameGrid->addWidget(cboOther, 3, 1);
    frameGrid->setColumnStretch(1, 1);

    auto *contentLabel = new QLabel(tr("Content:"), this);
    txtContent = new QLineEdit(this);
    txtContent->setObjectName(QStringLiteral("txtContent"));
    contentLabel->setBuddy(txtContent);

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
    connect(cmdCancel, &QPushButton::clicked, this, &frmMetaTagProperties::reject);

    auto *content = new QHBoxLayout;
    content->addWidget(contentLabel);
    content->addWidget(txtContent, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraAttributeType);
    layout->addLayout(content);
    layout->addStretch();
    layout->addLayout(buttons);

    // Needs the finished layouts, and comes before centring because the position depends on the
    // size.
    fitSize();
    CentreForm(this);
    EnableValueLists();
}

void frmMetaTagProperties::fitSize()
{
    // A fixed dialog, as high as its rows need (the fourth option comes and goes).
    // A widget not yet polished gives the size of an unstyled one.
    ensurePolished();
    // The children are polished too, as the dialog's size hint is built from theirs.
    for (QWidget *w : findChildren<QWidget *>())
        w->ensurePolished();
    // Layouts cache their size hints. The frame's is dropped first, then the dialog's, so that the
    // new height counts the fourth row when it is shown and leaves it out when it is hidden.
    fraAttributeType->layout()->invalidate();
    fraAttributeType->updateGeometry(); // the dialog's layout asks the frame again
    layout()->invalidate();
    layout()->activate();
    // Replaces the limits set by an earlier call, so the dialog can shrink as well as grow. The
    // width is never below 400 pixels.
    setFixedSize(qMax(400, sizeHint().width()), sizeHint().height());
}

frmMetaTagProperties::~frmMetaTagProperties() = default;

// Empties the texts for the next element. A choice among the first three options survives from the
// last use; the fourth falls back to Option1.
void frmMetaTagProperties::Initalise()
{
    txtContent->clear();
    for (QComboBox *box : { cboHTTP, cboName, cboCharset, cboOther })
        box->setEditText(QString());
    // Moves the choice away before the fourth option is hidden, so that the checked option is one
    // the user can see.
    if (optOther->isChecked())
        Option1->setChecked(true);
    // The dialog itself may be hidden at this point, when isVisible() would be false for all its
    // children. isVisibleTo asks whether the option would show along with the dialog. The row also
    // goes when the user had switched to another option.
    if (optOther->isVisibleTo(this)) {
        optOther->hide();
        cboOther->hide();
        fitSize();
    }
    m_otherType.clear();
    EnableValueLists();
}

// The type comes back in the form SetMetaType takes, in capitals with the equals sign at the end.
// For the fourth option it is the very string that was set.
QString frmMetaTagProperties::MetaType() const
{
    if (Option1->isChecked())
        return QStringLiteral("HTTP-EQUIV=");
    if (Option2->isChecked())
        return QStringLiteral("NAME=");
    if (optCharset->isChecked())
        return QStringLiteral("CHARSET=");
    if (optOther->isChecked())
        return m_otherType;
    return QString();
}

void frmMetaTagProperties::SetMetaType(const QString &type)
{
    if (type == QLatin1String("HTTP-EQUIV=")) {
        Option1->setChecked(true);
    } else if (type == QLatin1String("NAME=")) {
        Option2->setChecked(true);
    } else if (type == QLatin1String("CHARSET=")) {
        // Any other type must be in capitals, end with an equals sign and have something before
        // it. "PROPERTY=" passes and gives the caption "property"; "property=" and "=" do not, and
        // the option checked before stays checked.
        optCharset->setChecked(true);
    } else if (type.size() > 1 && type.endsWith(QLatin1Char('=')) && type == type.toUpper()) {
        // Kept whole, because the caption loses the equals sign and the capitals and MetaType has
        // to return the type unchanged.
        m_otherType = type;
        optOther->setText(type.chopped(1).toLower());
        cboOther->setAccessibleName(optOther->text());
        optOther->show();
        cboOther->show();
        optOther->setChecked(true);
        // The added row needs more height than the fixed size allows.
        fitSize();
    }
    EnableValueLists();
}

// Must match the options in the same way as MetaType, or a type would be returned with another
// option's value.
QComboBox *frmMetaTagProperties::selectedList() const
{
    if (Option1->isChecked())
        return cboHTTP;
    if (Option2->isChecked())
        return cboName;
    if (optCharset->isChecked())
        return cboCharset;
    if (optOther->isChecked())
        return cboOther;
    return nullptr;
}

// Text left in the lists of unchecked options is ignored.
QString frmMetaTagProperties::MetaVal() const
{
    const QComboBox *list = selectedList();
    return list ? list->currentText() : QString();
}

// Writes to the list of the option checked now. After SetMetaType("NAME="), the value "Keywords"
// goes to cboName; set before it, the value would land in the list of the previous option.
void frmMetaTagProperties::SetMetaVal(const QString &value)
{
    if (QComboBox *list = selectedList())
        list->setEditText(value);
}

QString frmMetaTagProperties::MetaContent() const
{
    return txtContent->text();
}
void frmMetaTagProperties::SetMetaContent(const QString &content)
{
    txtContent->setText(content);
}

// Enables the checked option's list and disables the others, whose texts are kept, so switching
// back brings a typed value into use again.
void frmMetaTagProperties::EnableValueLists()
{
    cboHTTP->setEnabled(Option1->isChecked());
    cboName->setEnabled(Option2->isChecked());
    cboCharset->setEnabled(optCharset->isChecked());
    cboOther->setEnabled(optOther->isChecked());
}

// Cancel and Esc both end here.
void frmMetaTagProperties::reject()
{
    m_result = false;
    QDialog::reject();
}

void frmMetaTagProperties::closeEvent(QCloseEvent *event)
{
    // Stays set for the rest of this dialog's life, so the next MetaTagProperties() call discards
    // it.
    m_closedByCloseBox = true;
    m_result = false;
    QDialog::closeEvent(event);
}

// Gives the same dialog on each call while it lives, with its last contents, so call Initalise
// before filling it.
frmMetaTagProperties &MetaTagProperties()
{
    static QPointer<frmMetaTagProperties> dialog;
    // The deletion empties the QPointer and the test below then makes a new dialog. A reference
    // kept from an earlier call is no longer valid after this.
    if (dialog && dialog->ClosedByCloseBox())
        delete dialog.data();
    if (!dialog) {
        dialog = new frmMetaTagProperties;
        // Without a parent, the dialog needs its own way to be deleted while the application
        // object still exists.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, dialog.data(), &QObject::deleteLater);
    }
    return *dialog;
}

} // namespace corvanel
