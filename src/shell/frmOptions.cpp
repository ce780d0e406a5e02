#include "shell/frmOptions.h"

#include "core/SettingKeys.h"
#include "core/colSettings.h"
#include "platform/WindowHelpers.h"
#include "shell/OptionsLogic.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace corvanel {

namespace {

const char *const TagProperty = "tag";

QComboBox *extensionBox(const QString &name, const QStringList &items, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    return box;
}

} // namespace

frmOptions::frmOptions(colSettings &settings, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint),
      m_settings(settings)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(tr("Options"));
    buildWindow();
    loadSettings();
    ShowPage(tbsOptions->currentIndex());
    setFixedSize(sizeHint());
    CentreForm(this);
}

void frmOptions::buildWindow()
{
    tbsOptions = new QTabBar(this);
    tbsOptions->setObjectName(QStringLiteral("tbsOptions"));
    tbsOptions->setDrawBase(false);
    tbsOptions->setExpanding(false);
    const struct {
        const char *caption;
        const char *key;
    } tabs[] = { { QT_TR_NOOP("File settings"), "Group1" },
                 { QT_TR_NOOP("Template Files"), "tabTemplates" },
                 { QT_TR_NOOP("Style Format"), "tabStyleFormat" } };
    for (const auto &tab : tabs) {
        const int index = tbsOptions->addTab(tr(tab.caption));
        tbsOptions->setTabData(index, QLatin1String(tab.key));
    }

    auto *pageFrame = new QFrame(this);
    pageFrame->setFrameShape(QFrame::StyledPanel);
    auto *frameLayout = new QVBoxLayout(pageFrame);
    m_pages = new QStackedWidget(pageFrame);
    frameLayout->addWidget(m_pages);

    // File settings.
    picOptions[0] = new QWidget(m_pages);
    cboWebExtensions = extensionBox(QStringLiteral("cboWebExtensions"),
                                    { QStringLiteral(".htm"), QStringLiteral(".html"), QStringLiteral(".txt"),
                                      QStringLiteral(".asp"), QStringLiteral(".cfm") },
                                    picOptions[0]);
    cboWebExtensions->setEditText(QStringLiteral(".html"));
    cboCSSFile = extensionBox(
        QStringLiteral("cboCSSFile"),
        { QStringLiteral(".css"), QStringLiteral(".txt"), QStringLiteral(".htm"), QStringLiteral(".html") },
        picOptions[0]);
    cboCSSFile->setEditText(QStringLiteral(".css"));
    auto *fileForm = new QFormLayout(picOptions[0]);
    fileForm->addRow(tr("Web file extension:"), cboWebExtensions);
    fileForm->addRow(tr("CSS file extension:"), cboCSSFile);
    chkReopenSession = new QCheckBox(tr("Reopen the documents of the last session at start"), picOptions[0]);
    chkReopenSession->setObjectName(QStringLiteral("chkReopenSession"));
    fileForm->addRow(chkReopenSession);
    cboWebExtensions->installEventFilter(this);
    cboCSSFile->installEventFilter(this);

    // Template files: kept for a later version, they do nothing yet.
    picOptions[1] = new QWidget(m_pages);
    auto *templates = new QGroupBox(tr("Template files"), picOptions[1]);
    txtSSTemplate = new QLineEdit(templates);
    txtSSTemplate->setObjectName(QStringLiteral("txtSSTemplate"));
    cmdSSTemplate = new QPushButton(QStringLiteral("..."), templates);
    cmdSSTemplate->setObjectName(QStringLiteral("cmdSSTemplate"));
    txtWebFile = new QLineEdit(templates);
    txtWebFile->setObjectName(QStringLiteral("txtWebFile"));
    cmdWebTemplate = new QPushButton(QStringLiteral("..."), templates);
    cmdWebTemplate->setObjectName(QStringLiteral("cmdWebTemplate"));
    for (QPushButton *ellipsis : { cmdSSTemplate, cmdWebTemplate }) {
        ellipsis->setAutoDefault(false);
        ellipsis->setFixedWidth(ellipsis->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    }
    auto *templateGrid = new QGridLayout(templates);
    templateGrid->addWidget(new QLabel(tr("Style sheet:"), templates), 0, 0);
    templateGrid->addWidget(txtSSTemplate, 0, 1);
    templateGrid->addWidget(cmdSSTemplate, 0, 2);
    templateGrid->addWidget(new QLabel(tr("Web file:"), templates), 1, 0);
    templateGrid->addWidget(txtWebFile, 1, 1);
    templateGrid->addWidget(cmdWebTemplate, 1, 2);
    auto *templateLayout = new QVBoxLayout(picOptions[1]);
    templateLayout->addWidget(templates);
    templateLayout->addStretch();

    // Style format.
    picOptions[2] = new QWidget(m_pages);
    fraFormat = new QGroupBox(tr("Style sheet file settings"), picOptions[2]);
    fraFormat->setObjectName(QStringLiteral("fraFormat"));
    m_formatGroup = new QButtonGroup(this);
    auto *formatLayout = new QVBoxLayout(fraFormat);
    const char *const layouts[] = { QT_TR_NOOP("Each property on different line"),
                                    QT_TR_NOOP("Properties on own line"), QT_TR_NOOP("Condensed") };
    for (int i = 0; i < 3; ++i) {
        optFileFormat[i] = new QRadioButton(tr(layouts[i]), fraFormat);
        optFileFormat[i]->setObjectName(QStringLiteral("optFileFormat%1").arg(i + 1));
        m_formatGroup->addButton(optFileFormat[i], i + 1);
        formatLayout->addWidget(optFileFormat[i]);
    }
    connect(m_formatGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            fraFormat->setProperty(TagProperty, QString::number(id));
    });
    chkHiddenStyle = new QCheckBox(tr("Add hidden style to file"), picOptions[2]);
    chkHiddenStyle->setObjectName(QStringLiteral("chkHiddenStyle"));
    chkHiddenStyle->setAccessibleName(chkHiddenStyle->text().remove(QLatin1Char('&')));
    // A new style sheet is plain CSS unless the user asks for the STYLE block form.
    chkNewStyleBlock = new QCheckBox(tr("Start new style sheets as an HTML <STYLE> block"), picOptions[2]);
    chkNewStyleBlock->setObjectName(QStringLiteral("chkNewStyleBlock"));
    chkNewStyleBlock->setAccessibleName(tr("Start new style sheets as an HTML STYLE block"));
    auto *styleLayout = new QVBoxLayout(picOptions[2]);
    styleLayout->addWidget(fraFormat);
    styleLayout->addWidget(chkHiddenStyle);
    styleLayout->addWidget(chkNewStyleBlock);
    styleLayout->addStretch();

    for (int i = 0; i < 3; ++i) {
        picOptions[i]->setObjectName(QStringLiteral("picOptions%1").arg(i));
        m_pages->addWidget(picOptions[i]);
    }
    connect(tbsOptions, &QTabBar::currentChanged, this, &frmOptions::ShowPage);

    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(tr("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdApply = new QPushButton(tr("Apply"), this);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        Apply();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdApply, &QPushButton::clicked, this, &frmOptions::Apply);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdApply);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(tbsOptions);
    layout->addWidget(pageFrame, 1);
    layout->addSpacing(10);
    layout->addLayout(buttons);
    pageFrame->setMinimumWidth(360);

    // Ctrl+Tab moves between the pages wherever the focus is.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

void frmOptions::loadSettings()
{
    const int layoutNumber = OptionsLogic::LayoutNumber(m_settings.Item(SettingKeys::CssFileFormatStyle));
    fraFormat->setProperty(TagProperty, QString::number(layoutNumber));
    optFileFormat[layoutNumber - 1]->setChecked(true);
    cboCSSFile->setEditText(m_settings.Item(SettingKeys::CssFileExtension));
    cboWebExtensions->setEditText(m_settings.Item(SettingKeys::WebFileExtension));
    chkHiddenStyle->setChecked(m_settings.Item(SettingKeys::UseHiddenStyleEntry) == SettingKeys::True);
    chkReopenSession->setChecked(m_settings.Item(SettingKeys::ReopenLastSession) == SettingKeys::True);
    chkNewStyleBlock->setChecked(m_settings.Item(SettingKeys::NewSheetAsStyleBlock) == SettingKeys::True);
}

void frmOptions::ShowPage(int index)
{
    for (int i = 0; i < 3; ++i)
        picOptions[i]->setEnabled(i == index);
    if (index >= 0 && index < 3)
        m_pages->setCurrentIndex(index);
    if (tbsOptions->currentIndex() != index)
        tbsOptions->setCurrentIndex(index);
}

int frmOptions::CurrentPage() const
{
    return tbsOptions->currentIndex();
}

QString frmOptions::FormatTag() const
{
    return fraFormat->property(TagProperty).toString();
}

void frmOptions::Apply()
{
    // A box that still has the focus is left by pressing the button.
    for (QComboBox *box : { cboCSSFile, cboWebExtensions })
        if (box->hasFocus())
            normalise(box);
    m_settings.Add(SettingKeys::CssFileFormatStyle, FormatTag());
    m_settings.Add(SettingKeys::CssFileExtension, cboCSSFile->currentText());
    m_settings.Add(SettingKeys::WebFileExtension, cboWebExtensions->currentText());
    m_settings.Add(SettingKeys::UseHiddenStyleEntry,
                   chkHiddenStyle->isChecked() ? QString(SettingKeys::True) : QString(SettingKeys::False));
    // Off unless the settings say otherwise; written only when it changes.
    const bool reopen = m_settings.Item(SettingKeys::ReopenLastSession) == SettingKeys::True;
    if (chkReopenSession->isChecked() != reopen)
        m_settings.Add(SettingKeys::ReopenLastSession,
                       chkReopenSession->isChecked() ? QString(SettingKeys::True)
                                                     : QString(SettingKeys::False));
    m_settings.Add(SettingKeys::NewSheetAsStyleBlock,
                   chkNewStyleBlock->isChecked() ? QString(SettingKeys::True) : QString(SettingKeys::False));
}

void frmOptions::normalise(QComboBox *box)
{
    const QString text = OptionsLogic::NormaliseExtension(box->currentText(), box->itemText(0));
    if (text != box->currentText())
        box->setEditText(text);
}

void frmOptions::selectNextTab()
{
    ShowPage((tbsOptions->currentIndex() + 1) % tbsOptions->count());
}

bool frmOptions::isCtrlTab(const QKeyEvent *event) const
{
    return event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ControlModifier)
        && !(event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier));
}

bool frmOptions::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && isCtrlTab(static_cast<QKeyEvent *>(event))) {
        selectNextTab();
        return true;
    }
    if (event->type() == QEvent::FocusOut && (watched == cboCSSFile || watched == cboWebExtensions)) {
        const auto *focus = static_cast<QFocusEvent *>(event);
        if (focus->reason() != Qt::PopupFocusReason)
            normalise(static_cast<QComboBox *>(watched));
    }
    return QDialog::eventFilter(watched, event);
}

void frmOptions::keyPressEvent(QKeyEvent *event)
{
    if (isCtrlTab(event)) {
        selectNextTab();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmOptions::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_centred) {
        m_centred = true;
        CentreForm(this);
    }
}

} // namespace corvanel
