#include "ui/frmHTMLHeaderProperties.h"

#include "document/HtmlDocument.h"
#include "document/StyleSheetDocument.h"
#include "platform/ModalRunner.h"
#include "platform/WindowHelpers.h"
#include "ui/HostServices.h"
#include "ui/frmEditor.h"
#include "ui/frmLinkEditor.h"
#include "ui/frmMetaTagProperties.h"
#include "widgets/StyleSheetList.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvanel {

namespace {

const QLatin1String CrLf("\r\n");

// The item data of a META or LINK row: the element of the page it was read from.
constexpr int SourceRole = Qt::UserRole + 1;

qsizetype SourceOf(const QTreeWidgetItem *row)
{
    const QVariant source = row->data(0, SourceRole);
    return source.isValid() ? source.toLongLong() : -1;
}

// The script box shows and gives back the page's CR LF line breaks as its own.
QString ToBox(QString text)
{
    return text.replace(CrLf, QLatin1String("\n"));
}
QString FromBox(QString text)
{
    text.replace(CrLf, QLatin1String("\n"));
    return text.replace(QLatin1Char('\n'), CrLf);
}

QTreeWidget *rowList(QWidget *parent, const QString &name, const QStringList &headings)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setColumnCount(int(headings.size()));
    list->setHeaderLabels(headings);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setStretchLastSection(true);
    return list;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QTreeWidgetItem *selectedRow(const QTreeWidget *list)
{
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// A row of three buttons below a list, at the left.
QHBoxLayout *buttonRow(QPushButton *add, QPushButton *remove, QPushButton *edit)
{
    auto *row = new QHBoxLayout;
    row->addWidget(add);
    row->addWidget(remove);
    row->addWidget(edit);
    row->addStretch();
    return row;
}

} // namespace

frmHTMLHeaderProperties::frmHTMLHeaderProperties(HtmlDocument &doc, HostServices &host, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint),
      m_doc(doc),
      m_host(host)
{
    setObjectName(QStringLiteral("frmHTMLHeaderProperties"));
    setWindowTitle(tr("HTML File header properties"));
    buildWindow();
    loadHeader();
}

frmHTMLHeaderProperties::~frmHTMLHeaderProperties() = default;

void frmHTMLHeaderProperties::buildWindow()
{
    tabOptions = new QTabBar(this);
    tabOptions->setObjectName(QStringLiteral("tabOptions"));
    tabOptions->setAccessibleName(tr("Header parts"));
    tabOptions->setExpanding(false);
    tabOptions->setDrawBase(false);
    struct TabSpec {
        const char *caption;
        const char *key;
        const char *toolTip;
    };
    const TabSpec tabs[] = {
        { QT_TR_NOOP("Misc"), "btnMisc", QT_TR_NOOP("Edit the title and the meta tags") },
        { QT_TR_NOOP("Meta"), "btnMeta", QT_TR_NOOP("Edit the META tags") },
        { QT_TR_NOOP("Links"), "btnSheets", QT_TR_NOOP("Link CSS files") },
        { QT_TR_NOOP("Styles"), "btnStyles", QT_TR_NOOP("Styles for this HTML file") },
        { QT_TR_NOOP("Script"), "btnScript", QT_TR_NOOP("A script block within the HTML file") },
    };
    for (const TabSpec &tab : tabs) {
        const int index = tabOptions->addTab(tr(tab.caption));
        tabOptions->setTabData(index, QString::fromLatin1(tab.key));
        tabOptions->setTabToolTip(index, tr(tab.toolTip));
    }

    // The panels all lie in one place; only the selected tab's panel shows.
    auto *panelFrame = new QFrame(this);
    panelFrame->setFrameShape(QFrame::StyledPanel);
    m_panels = new QStackedLayout(panelFrame);
    picMisc = buildMiscPanel();
    picMeta = buildMetaPanel();
    picLinks = buildLinksPanel();
    picStylesinFile = buildStylesPanel();
    txtScript = new QPlainTextEdit(panelFrame);
    txtScript->setObjectName(QStringLiteral("txtScript"));
    txtScript->setAccessibleName(tr("Script"));
    txtScript->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtScript->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtScript->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QWidget *panel : { picMisc, picMeta, picLinks, picStylesinFile, static_cast<QWidget *>(txtScript) })
        m_panels->addWidget(panel);
    connect(tabOptions, &QTabBar::currentChanged, this, &frmHTMLHeaderProperties::tabChanged);

    cmdOK = button(this, QStringLiteral("cmdOK"), tr("&OK"));
    cmdCancel = button(this, QStringLiteral("cmdCancel"), tr("&Cancel"));
    cmdApply = button(this, QStringLiteral("cmdApply"), tr("&Apply"));
    connect(cmdApply, &QPushButton::clicked, this, &frmHTMLHeaderProperties::Apply);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        Apply();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &frmHTMLHeaderProperties::reject);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdApply);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(tabOptions);
    layout->addWidget(panelFrame, 1);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    // Neither Enter nor Escape presses a button.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    resize(560, 420);
    setFixedSize(size());
}

QWidget *frmHTMLHeaderProperties::buildMiscPanel()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("picMisc"));

    auto *titleLabel = new QLabel(tr("Page Title:"), panel);
    txtTitle = new QLineEdit(panel);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    titleLabel->setBuddy(txtTitle);

    fraBackgroundSound = new QGroupBox(tr("Background sound"), panel);
    auto *urlLabel = new QLabel(tr("URL:"), fraBackgroundSound);
    txtBackgroundSound = new QLineEdit(fraBackgroundSound);
    txtBackgroundSound->setObjectName(QStringLiteral("txtBackgroundSound"));
    urlLabel->setBuddy(txtBackgroundSound);
    // The button beside the sound URL has no action.
    cmdBackgroundSound = button(fraBackgroundSound, QStringLiteral("cmdBackgroundSound"), tr("..."));
    cmdBackgroundSound->setAccessibleName(tr("Choose the background sound"));
    cmdBackgroundSound->setFixedWidth(
        cmdBackgroundSound->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    auto *loopLabel = new QLabel(tr("Loop:"), fraBackgroundSound);
    txtBGSoundLoop = new QLineEdit(QStringLiteral("1"), fraBackgroundSound);
    txtBGSoundLoop->setObjectName(QStringLiteral("txtBGSoundLoop"));
    txtBGSoundLoop->setFixedWidth(60);
    loopLabel->setBuddy(txtBGSoundLoop);
    auto *timesLabel = new QLabel(tr("times"), fraBackgroundSound);
    chkBGLoopInfinite = new QCheckBox(tr("Infinite"), fraBackgroundSound);
    chkBGLoopInfinite->setObjectName(QStringLiteral("chkBGLoopInfinite"));
    connect(chkBGLoopInfinite, &QCheckBox::clicked, this,
            [this] { txtBGSoundLoop->setEnabled(!chkBGLoopInfinite->isChecked()); });

    auto *soundGrid = new QGridLayout(fraBackgroundSound);
    soundGrid->addWidget(urlLabel, 0, 0);
    auto *urlRow = new QHBoxLayout;
    urlRow->addWidget(txtBackgroundSound, 1);
    urlRow->addWidget(cmdBackgroundSound);
    soundGrid->addLayout(urlRow, 0, 1);
    soundGrid->addWidget(loopLabel, 1, 0);
    auto *loopRow = new QHBoxLayout;
    loopRow->addWidget(txtBGSoundLoop);
    loopRow->addWidget(timesLabel);
    loopRow->addSpacing(16);
    loopRow->addWidget(chkBGLoopInfinite);
    loopRow->addStretch();
    soundGrid->addLayout(loopRow, 1, 1);
    soundGrid->setColumnStretch(1, 1);

    fraGeneral = new QGroupBox(tr("General"), panel);
    auto *baseLabel = new QLabel(tr("Base location:"), fraGeneral);
    txtBaseLocation = new QLineEdit(fraGeneral);
    txtBaseLocation->setObjectName(QStringLiteral("txtBaseLocation"));
    baseLabel->setBuddy(txtBaseLocation);
    auto *targetLabel = new QLabel(tr("Default Target frame:"), fraGeneral);
    txtTargetFrame = new QLineEdit(fraGeneral);
    txtTargetFrame->setObjectName(QStringLiteral("txtTargetFrame"));
    targetLabel->setBuddy(txtTargetFrame);
    auto *generalGrid = new QGridLayout(fraGeneral);
    generalGrid->addWidget(baseLabel, 0, 0);
    generalGrid->addWidget(txtBaseLocation, 0, 1);
    generalGrid->addWidget(targetLabel, 1, 0);
    generalGrid->addWidget(txtTargetFrame, 1, 1);
    generalGrid->setColumnStretch(1, 1);

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(titleLabel);
    titleRow->addWidget(txtTitle, 1);

    auto *layout = new QVBoxLayout(panel);
    layout->addLayout(titleRow);
    layout->addWidget(fraBackgroundSound);
    layout->addWidget(fraGeneral);
    layout->addStretch();
    return panel;
}

QWidget *frmHTMLHeaderProperties::buildMetaPanel()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("picMeta"));
    lvwMetaTags = rowList(panel, QStringLiteral("lvwMetaTags"), { tr("Type"), tr("Name"), tr("Value") });
    lvwMetaTags->setAccessibleName(tr("Meta tags"));
    cmdMetaAdd = button(panel, QStringLiteral("cmdMetaAdd"), tr("A&dd"));
    cmdMetaRemove = button(panel, QStringLiteral("cmdMetaRemove"), tr("&Remove"));
    cmdMetaEdit = button(panel, QStringLiteral("cmdMetaEdit"), tr("&Edit"));
    connect(cmdMetaAdd, &QPushButton::clicked, this, &frmHTMLHeaderProperties::MetaAdd);
    connect(cmdMetaRemove, &QPushButton::clicked, this, &frmHTMLHeaderProperties::MetaRemove);
    connect(cmdMetaEdit, &QPushButton::clicked, this, &frmHTMLHeaderProperties::MetaEdit);
    auto *layout = new QVBoxLayout(panel);
    layout->addWidget(lvwMetaTags, 1);
    layout->addLayout(buttonRow(cmdMetaAdd, cmdMetaRemove, cmdMetaEdit));
    return panel;
}

QWidget *frmHTMLHeaderProperties::buildLinksPanel()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("picLinks"));
    lvwLinks = rowList(panel, QStringLiteral("lvwLinks"),
                       { tr("Relationship"), tr("File Ref"), tr("Type"), tr("Title") });
    lvwLinks->setAccessibleName(tr("Links"));
    cmdLinkAdd = button(panel, QStringLiteral("cmdLinkAdd"), tr("A&dd"));
    cmdLinkRemove = button(panel, QStringLiteral("cmdLinkRemove"), tr("&Remove"));
    cmdLinkEdit = button(panel, QStringLiteral("cmdLinkEdit"), tr("&Edit"));
    connect(cmdLinkAdd, &QPushButton::clicked, this, &frmHTMLHeaderProperties::LinkAdd);
    connect(cmdLinkRemove, &QPushButton::clicked, this, &frmHTMLHeaderProperties::LinkRemove);
    connect(cmdLinkEdit, &QPushButton::clicked, this, &frmHTMLHeaderProperties::LinkEdit);
    auto *layout = new QVBoxLayout(panel);
    layout->addWidget(lvwLinks, 1);
    layout->addLayout(buttonRow(cmdLinkAdd, cmdLinkRemove, cmdLinkEdit));
    return panel;
}

QWidget *frmHTMLHeaderProperties::buildStylesPanel()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("picStylesinFile"));
    // The page's STYLE block, a style sheet document of its own.
    auto *styleSheet = new StyleSheetDocument(panel);
    styleSheet->setSettings(&m_host.Settings());
    styleSheet->setCompositionOptions(&m_host.Composition());
    styleSheet->startNewStyleBlock(); // until the page's own block is read
    lvwStyles = new StyleSheetList(*styleSheet, HostEntryEditor(m_host), panel);
    lvwStyles->setObjectName(QStringLiteral("lvwStyles"));
    cmdFStyleAdd = button(panel, QStringLiteral("cmdFStyleAdd"), tr("A&dd"));
    cmdFStyleRemove = button(panel, QStringLiteral("cmdFStyleRemove"), tr("&Remove"));
    cmdFStyleEdit = button(panel, QStringLiteral("cmdFStyleEdit"), tr("&Edit"));
    chkViewMode = new QCheckBox(tr("Details view"), panel);
    chkViewMode->setObjectName(QStringLiteral("chkViewMode"));
    chkViewMode->setChecked(true);
    connect(cmdFStyleAdd, &QPushButton::clicked, lvwStyles, &StyleSheetList::NewStyle);
    connect(cmdFStyleRemove, &QPushButton::clicked, lvwStyles, &StyleSheetList::RemoveStyle);
    connect(cmdFStyleEdit, &QPushButton::clicked, lvwStyles, &StyleSheetList::EditStyle);
    connect(lvwStyles, &StyleSheetList::DblClick, lvwStyles, &StyleSheetList::EditStyle);
    connect(chkViewMode, &QCheckBox::clicked, this,
            [this] { lvwStyles->SetViewMode(chkViewMode->isChecked() ? 3 : 2); });
    auto *row = buttonRow(cmdFStyleAdd, cmdFStyleRemove, cmdFStyleEdit);
    row->addWidget(chkViewMode);
    auto *layout = new QVBoxLayout(panel);
    layout->addWidget(lvwStyles, 1);
    layout->addLayout(row);
    return panel;
}

void frmHTMLHeaderProperties::loadHeader()
{
    CentreForm(this);
    txtBaseLocation->clear();
    txtTargetFrame->clear();
    txtScript->clear();

    readPage();
    tabChanged(tabOptions->currentIndex());

    const HtmlHeader &header = m_head->header();
    txtTitle->setText(header.title);
    txtBackgroundSound->setText(header.soundUrl);
    txtBGSoundLoop->setText(header.soundLoop);
    chkBGLoopInfinite->setChecked(header.soundLoopInfinite);
    txtBaseLocation->setText(header.baseLocation);
    txtTargetFrame->setText(header.targetFrame);
    for (const MetaTagRow &row : header.metaRows)
        (new QTreeWidgetItem(lvwMetaTags, { row.MetaType, row.MetaVal, row.MetaContent }))
            ->setData(0, SourceRole, row.source);
    for (const LinkRow &row : header.linkRows)
        (new QTreeWidgetItem(lvwLinks, { row.REL, row.HREF, row.LinkType, row.Title }))
            ->setData(0, SourceRole, row.source);
    lvwStyles->SetData(header.styleBlock);
    lvwStyles->document().setClean();
    txtScript->setPlainText(ToBox(header.scriptBlock));
    txtBGSoundLoop->setEnabled(!chkBGLoopInfinite->isChecked());
}

void frmHTMLHeaderProperties::tabChanged(int index)
{
    if (index >= 0)
        ShowPanel(tabOptions->tabData(index).toString());
}

void frmHTMLHeaderProperties::ShowPanel(const QString &key)
{
    QWidget *panel = nullptr;
    if (key == QLatin1String("btnMisc"))
        panel = picMisc;
    else if (key == QLatin1String("btnMeta"))
        panel = picMeta;
    else if (key == QLatin1String("btnSheets"))
        panel = picLinks;
    else if (key == QLatin1String("btnStyles"))
        panel = picStylesinFile;
    else if (key == QLatin1String("btnScript"))
        panel = txtScript;
    if (panel)
        m_panels->setCurrentWidget(panel);
}

HtmlHeader frmHTMLHeaderProperties::HeaderFromControls() const
{
    HtmlHeader header;
    header.title = txtTitle->text();
    header.soundUrl = txtBackgroundSound->text();
    header.soundLoop = txtBGSoundLoop->text();
    header.soundLoopInfinite = !txtBGSoundLoop->isEnabled();
    header.baseLocation = txtBaseLocation->text();
    header.targetFrame = txtTargetFrame->text();
    for (int i = 0; i < lvwMetaTags->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = lvwMetaTags->topLevelItem(i);
        header.metaRows.push_back({ row->text(0), row->text(1), row->text(2), SourceOf(row) });
    }
    for (int i = 0; i < lvwLinks->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = lvwLinks->topLevelItem(i);
        header.linkRows.push_back({ row->text(0), row->text(1), row->text(2), row->text(3), SourceOf(row) });
    }
    const HtmlHeader &read = m_head->header();
    // The boxes give back their own line breaks: a text the user left alone is the one read.
    const QString script = txtScript->toPlainText();
    header.scriptBlock = script == ToBox(read.scriptBlock) ? read.scriptBlock : FromBox(script);
    if (!lvwStyles->document().isModified())
        header.styleBlock = read.styleBlock;
    else if (lvwStyles->Count() > 0)
        header.styleBlock = lvwStyles->Data();
    return header;
}

void frmHTMLHeaderProperties::readPage()
{
    m_head.emplace(m_doc.text());
}

void frmHTMLHeaderProperties::Apply()
{
    const std::optional<TextReplacement> change = m_head->changeTo(HeaderFromControls());
    if (!change)
        return; // nothing changed: the page stays as it is, and unmodified
    m_doc.changeHeader(*change);
    // What the page says now is what the next Apply compares with. The rows stand in the page's
    // order, so each is the element of its place.
    readPage();
    for (QTreeWidget *list : { lvwMetaTags, lvwLinks }) {
        const qsizetype read = qsizetype(list == lvwMetaTags ? m_head->header().metaRows.size()
                                                             : m_head->header().linkRows.size());
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            list->topLevelItem(i)->setData(0, SourceRole, i < read ? QVariant(qlonglong(i)) : QVariant());
    }
    lvwStyles->document().setClean();
}

void frmHTMLHeaderProperties::MetaAdd()
{
    frmMetaTagProperties &dialog = MetaTagProperties();
    dialog.Initalise();
    RunModal(dialog);
    if (dialog.Result())
        new QTreeWidgetItem(lvwMetaTags, { dialog.MetaType(), dialog.MetaVal(), dialog.MetaContent() });
}

void frmHTMLHeaderProperties::MetaEdit()
{
    QTreeWidgetItem *row = selectedRow(lvwMetaTags);
    if (!row)
        return;
    frmMetaTagProperties &dialog = MetaTagProperties();
    dialog.Initalise();
    // The type first: the value goes into the list that the type enables.
    dialog.SetMetaType(row->text(0));
    dialog.SetMetaVal(row->text(1));
    dialog.SetMetaContent(row->text(2));
    RunModal(dialog);
    if (!dialog.Result())
        return;
    row->setText(0, dialog.MetaType());
    row->setText(1, dialog.MetaVal());
    row->setText(2, dialog.MetaContent());
}

void frmHTMLHeaderProperties::MetaRemove()
{
    delete selectedRow(lvwMetaTags);
}

void frmHTMLHeaderProperties::LinkAdd()
{
    frmLinkEditor &dialog = LinkEditor();
    dialog.Initialise();
    dialog.SetHtmlFileRef(m_htmlFileRef);
    dialog.SetDialogFilter(m_host.DialogFilter());
    RunModal(dialog);
    if (dialog.Result())
        new QTreeWidgetItem(lvwLinks, { dialog.REL(), dialog.HREF(), dialog.LinkType(), dialog.Title() });
}

void frmHTMLHeaderProperties::LinkEdit()
{
    QTreeWidgetItem *row = selectedRow(lvwLinks);
    if (!row)
        return;
    frmLinkEditor &dialog = LinkEditor();
    dialog.Initialise();
    dialog.SetHtmlFileRef(m_htmlFileRef);
    dialog.SetDialogFilter(m_host.DialogFilter());
    dialog.SetREL(row->text(0));
    dialog.SetHREF(row->text(1));
    dialog.SetLinkType(row->text(2));
    dialog.SetTitle(row->text(3));
    RunModal(dialog);
    if (!dialog.Result())
        return;
    row->setText(0, dialog.REL());
    row->setText(1, dialog.HREF());
    row->setText(2, dialog.LinkType());
    row->setText(3, dialog.Title());
}

void frmHTMLHeaderProperties::LinkRemove()
{
    delete selectedRow(lvwLinks);
}

void frmHTMLHeaderProperties::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        event->accept(); // neither OK nor Cancel is pressed by a key
        return;
    default: QDialog::keyPressEvent(event);
    }
}

} // namespace corvanel
