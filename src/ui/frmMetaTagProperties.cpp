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

// An editable box whose list is kept sorted without regard to case; typed text is taken as it is.
QComboBox *sortedValueList(QWidget *parent, const QString &name, QStringList items)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->completer()->setCaseSensitivity(Qt::CaseSensitive); // typed text stays as typed
    std::stable_sort(items.begin(), items.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    box->addItems(items);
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
    // Each list stands beside the option it belongs to and carries its name.
    cboHTTP->setAccessibleName(Option1->text());
    cboName->setAccessibleName(Option2->text());
    connect(Option1, &QRadioButton::clicked, this, &frmMetaTagProperties::EnableValueLists);
    connect(Option2, &QRadioButton::clicked, this, &frmMetaTagProperties::EnableValueLists);

    auto *frameGrid = new QGridLayout(fraAttributeType);
    frameGrid->addWidget(Option1, 0, 0);
    frameGrid->addWidget(cboHTTP, 0, 1);
    frameGrid->addWidget(Option2, 1, 0);
    frameGrid->addWidget(cboName, 1, 1);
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

    resize(qMax(400, sizeHint().width()), sizeHint().height());
    setFixedSize(size());
    CentreForm(this);
    EnableValueLists();
}

frmMetaTagProperties::~frmMetaTagProperties() = default;

void frmMetaTagProperties::Initalise()
{
    txtContent->clear();
    cboHTTP->setEditText(QString());
    cboName->setEditText(QString());
}

QString frmMetaTagProperties::MetaType() const
{
    if (Option1->isChecked())
        return QStringLiteral("HTTP-EQUIV=");
    if (Option2->isChecked())
        return QStringLiteral("NAME=");
    return QString();
}

void frmMetaTagProperties::SetMetaType(const QString &type)
{
    if (type == QLatin1String("HTTP-EQUIV="))
        Option1->setChecked(true);
    else if (type == QLatin1String("NAME="))
        Option2->setChecked(true);
    EnableValueLists();
}

QString frmMetaTagProperties::MetaVal() const
{
    if (Option1->isChecked())
        return cboHTTP->currentText();
    if (Option2->isChecked())
        return cboName->currentText();
    return QString();
}

void frmMetaTagProperties::SetMetaVal(const QString &value)
{
    if (Option1->isChecked())
        cboHTTP->setEditText(value);
    else if (Option2->isChecked())
        cboName->setEditText(value);
}

QString frmMetaTagProperties::MetaContent() const
{
    return txtContent->text();
}
void frmMetaTagProperties::SetMetaContent(const QString &content)
{
    txtContent->setText(content);
}

void frmMetaTagProperties::EnableValueLists()
{
    cboHTTP->setEnabled(Option1->isChecked());
    cboName->setEnabled(Option2->isChecked());
}

void frmMetaTagProperties::reject()
{
    m_result = false;
    QDialog::reject();
}

void frmMetaTagProperties::closeEvent(QCloseEvent *event)
{
    m_closedByCloseBox = true;
    m_result = false;
    QDialog::closeEvent(event);
}

frmMetaTagProperties &MetaTagProperties()
{
    static QPointer<frmMetaTagProperties> dialog;
    if (dialog && dialog->ClosedByCloseBox())
        delete dialog.data();
    if (!dialog) {
        dialog = new frmMetaTagProperties;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, dialog.data(), &QObject::deleteLater);
    }
    return *dialog;
}

} // namespace corvanel
