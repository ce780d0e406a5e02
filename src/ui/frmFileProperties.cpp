#include "ui/frmFileProperties.h"

#include "css/StyleHeader.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace corvanel {

namespace {

const char *const headerKey = "Header";

constexpr int WidthTwips = 5895;
constexpr int HeightTwips = 3255;

// An editable combo box that keeps what the user typed: its items are offered in a pop-up, never
// filled in, and matched with letter case counting, so "TEXT/CSS" does not become "text/css".
void makeEditable(QComboBox *box)
{
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    if (QCompleter *completer = box->completer()) {
        completer->setCaseSensitivity(Qt::CaseSensitive);
        completer->setCompletionMode(QCompleter::PopupCompletion);
    }
}

} // namespace

frmFileProperties::frmFileProperties(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFileProperties"));
    setWindowTitle(tr("Style Sheet properties"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->setExpanding(false);
    TabStrip1->setDrawBase(false);
    TabStrip1->setTabData(TabStrip1->addTab(tr("Header")), QLatin1String(headerKey));
    TabStrip1->setTabData(TabStrip1->addTab(tr("General information")), QString());

    page = new QFrame(this);
    page->setFrameShape(QFrame::StyledPanel);

    picHeader = new QWidget(page);
    picHeader->setObjectName(QStringLiteral("picHeader"));

    auto *Label1 = new QLabel(tr("Type:"), picHeader);
    Label1->setObjectName(QStringLiteral("Label1"));
    cboType = new QComboBox(picHeader);
    cboType->setObjectName(QStringLiteral("cboType"));
    makeEditable(cboType);
    cboType->addItem(QStringLiteral("text/css"));
    Label1->setBuddy(cboType);

    auto *Label2 = new QLabel(tr("Title:"), picHeader);
    Label2->setObjectName(QStringLiteral("Label2"));
    cboTitle = new QComboBox(picHeader);
    cboTitle->setObjectName(QStringLiteral("cboTitle"));
    makeEditable(cboTitle);
    Label2->setBuddy(cboTitle);

    auto *stats = new QGroupBox(tr("File Statistics"), picHeader);
    lblStats = new QLabel(stats);
    lblStats->setObjectName(QStringLiteral("lblStats"));
    auto *statsLayout = new QVBoxLayout(stats);
    statsLayout->addWidget(lblStats);

    auto *fields = new QFormLayout;
    fields->addRow(Label1, cboType);
    fields->addRow(Label2, cboTitle);
    fields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    auto *headerLayout = new QVBoxLayout(picHeader);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->addLayout(fields);
    headerLayout->addWidget(stats);
    headerLayout->addStretch(1);

    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(picHeader);

    cmdOK = new QPushButton(tr("&Ok"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(tr("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(TabStrip1);
    layout->addWidget(page, 1);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    connect(TabStrip1, &QTabBar::currentChanged, this, [this] { tabClicked(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });

    tabClicked();

    // The designed size, grown where the platform's fonts need more room.
    const QSize design(TwipsToPixelsX(WidthTwips), TwipsToPixelsY(HeightTwips));
    setFixedSize(design.expandedTo(sizeHint()));
}

void frmFileProperties::Intialise(qsizetype styleCount)
{
    cboType->setEditText(QString());
    cboTitle->setEditText(QString());
    lblStats->setText(tr("Number of styles: ") + QString::number(styleCount));
}

QString frmFileProperties::StyleHeader() const
{
    return ComposeStyleHeader({ cboType->currentText(), cboTitle->currentText() });
}

void frmFileProperties::SetStyleHeader(const QString &header)
{
    const StyleHeaderFields fields = ParseStyleHeader(header);
    cboType->setEditText(fields.type);
    cboTitle->setEditText(fields.title);
}

void frmFileProperties::done(int r)
{
    // Cancel, Escape and the close box all end here with Rejected.
    m_result = (r == QDialog::Accepted);
    QDialog::done(r);
}

void frmFileProperties::tabClicked()
{
    const int current = TabStrip1->currentIndex();
    picHeader->setVisible(current >= 0 && TabStrip1->tabData(current).toString() == QLatin1String(headerKey));
}

void frmFileProperties::okClicked()
{
    accept();
}

} // namespace corvanel
