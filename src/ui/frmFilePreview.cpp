// The style sheet window's page preview and the opening of an entry by its place.

#include "ui/frmFile.h"

#include "core/PathHelpers.h"
#include "core/PreviewPageChoices.h"
#include "core/TextFile.h"
#include "core/TextHelpers.h"
#include "core/UserPrompts.h"
#include "document/StyleSheetDocument.h"
#include "html/SpecimenPage.h"
#include "ui/HostServices.h"
#include "widgets/StyleSheetList.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QUrl>

#ifdef CORVANEL_HAVE_PREVIEW
#include "preview/InspectablePreview.h"
#include "preview/PagePreview.h"
#include "preview/PreviewSite.h"
#include "preview/PreviewSources.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#endif

namespace corvanel {

void frmFile::EditEntry(qsizetype index, const QString &name)
{
    const colStyles::Entry entry = m_document->entryAt(index);
    if (!entry || entry->StyleName() != name)
        index = m_document->indexOfName(name);
    if (index < 0) {
        Prompts().beep();
        Prompts().message(tr("The entry %1 is no longer in %2.").arg(name, Caption()), tr("Edit entry"),
                          PromptIcon::Exclamation, PromptButtons::Ok);
        return;
    }
    if (!ShowStyleList()) {
        mnuView_Styles->setChecked(true);
        Layout();
    }
    // A row stands for the first entry of its name.
    for (QTreeWidgetItem *row : lvwStyles->ListItems()) {
        if (row->text(0) == name) {
            lvwStyles->listView()->setCurrentItem(row);
            lvwStyles->listView()->scrollToItem(row);
            break;
        }
    }
    EditStyle();
}

void frmFile::buildPreviewMenu()
{
#ifdef CORVANEL_HAVE_PREVIEW
    mnuView->addSeparator();
    mnuViewPreview = mnuView->addAction(tr("&Preview"));
    mnuViewPreview->setObjectName(QStringLiteral("mnuViewPreview"));
    mnuViewPreview->setCheckable(true);
    mnuViewPreview->setToolTip(tr("Show a page that uses the style sheet, beside the list and the text"));
    mnuViewPreview->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    mnuViewPreview->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(mnuViewPreview);
    connect(mnuViewPreview, &QAction::triggered, this, [this](bool checked) { SetPreviewShown(checked); });
    mnuViewChoosePage = mnuView->addAction(tr("&Choose page..."));
    mnuViewChoosePage->setObjectName(QStringLiteral("mnuViewChoosePage"));
    connect(mnuViewChoosePage, &QAction::triggered, this, [this] { ChoosePreviewPage(); });
    mnuViewSpecimen = mnuView->addAction(tr("Use speci&men page"));
    mnuViewSpecimen->setObjectName(QStringLiteral("mnuViewSpecimen"));
    connect(mnuViewSpecimen, &QAction::triggered, this, [this] {
        SetPreviewPage(QString());
        SetPreviewShown(true);
    });
    connect(mnuView, &QMenu::aboutToShow, this, [this] {
        mnuViewPreview->setChecked(PreviewShown());
        mnuViewSpecimen->setEnabled(!m_previewPage.isEmpty());
    });
    m_previewTimer = new QTimer(this);
    m_previewTimer->setSingleShot(true);
    m_previewTimer->setInterval(PagePreview::UpdateDelayMs);
    connect(m_previewTimer, &QTimer::timeout, this, [this] { showPreviewPage(); });
    // The specimen page is made from the entries: it follows every change of the sheet.
    connect(m_document, &StyleSheetDocument::textChanged, this, [this] {
        if (m_previewPage.isEmpty())
            schedulePreviewPage();
    });
    connect(m_document, &StyleSheetDocument::reset, this, [this] { schedulePreviewPage(); });
#endif
}

bool frmFile::PreviewShown() const
{
#ifdef CORVANEL_HAVE_PREVIEW
    return m_preview && !m_preview->isHidden();
#else
    return false;
#endif
}

void frmFile::SetPreviewShown(bool shown)
{
#ifdef CORVANEL_HAVE_PREVIEW
    if (shown == PreviewShown())
        return;
    if (shown && !m_preview) {
        m_preview = new InspectablePreview(&m_host.Settings(), m_host.PreviewDocuments(), m_outer);
        m_preview->setObjectName(QStringLiteral("picPreview"));
        // Hidden until it has its page, so that the engine's first load is the page.
        m_preview->hide();
        m_outer->addWidget(m_preview);

        btnChoosePage = new QToolButton(m_preview);
        btnChoosePage->setObjectName(QStringLiteral("btnChoosePage"));
        btnChoosePage->setText(tr("Choose page..."));
        btnChoosePage->setAccessibleName(tr("Choose page"));
        btnChoosePage->setToolTip(tr("Preview the style sheet with a page of your own"));
        connect(btnChoosePage, &QToolButton::clicked, this, [this] { ChoosePreviewPage(); });
        btnSpecimen = new QToolButton(m_preview);
        btnSpecimen->setObjectName(QStringLiteral("btnSpecimen"));
        btnSpecimen->setText(tr("Use specimen page"));
        btnSpecimen->setAccessibleName(tr("Use specimen page"));
        btnSpecimen->setToolTip(tr("Preview the style sheet with a sample of each of its elements, classes "
                                   "and ids"));
        connect(btnSpecimen, &QToolButton::clicked, this, [this] { SetPreviewPage(QString()); });
        lblPreviewPage = new QLabel(m_preview);
        lblPreviewPage->setObjectName(QStringLiteral("lblPreviewPage"));
        lblPreviewPage->setTextFormat(Qt::PlainText);
        // After the Inspect button, before the stretch.
        QHBoxLayout *row = m_preview->commandRow();
        row->insertWidget(1, btnChoosePage);
        row->insertWidget(2, btnSpecimen);
        row->insertWidget(3, lblPreviewPage, 1);

        m_preview->SetSheetsProvider([this] {
            std::vector<InspectablePreview::OpenSheet> sheets;
            for (HostServices::OpenStyleSheet &sheet : m_host.OpenStyleSheets())
                sheets.push_back({ sheet.path, std::move(sheet.entries) });
            return sheets;
        });
        connect(m_preview, &InspectablePreview::entryChosen, this,
                [this](const QString &path, qsizetype index, const QString &name) {
                    m_host.EditStyleSheetEntry(path, index, name);
                });
        // The chosen page may be open in Corvanel and change there.
        if (PreviewSources *sources = m_host.PreviewDocuments()) {
            connect(sources, &PreviewSources::documentChanged, this, [this](const QString &path) {
                if (!m_previewPage.isEmpty()
                    && PreviewSite::fileKey(path) == PreviewSite::fileKey(m_previewPage))
                    schedulePreviewPage();
            });
        }
    }
    // The page first: the engine, made when the preview is first shown, loads it at once.
    if (shown)
        showPreviewPage();
    m_preview->setVisible(shown);
    if (shown) {
        const int half = qMax(0, m_outer->width() - m_outer->handleWidth()) / 2;
        m_outer->setSizes({ half, half });
    }
    if (mnuViewPreview)
        mnuViewPreview->setChecked(shown);
    Layout();
#else
    (void)shown;
#endif
}

void frmFile::ChoosePreviewPage()
{
    FileChooserRequest request;
    request.title = tr("Choose page");
    request.filter = m_host.DialogFilter();
    request.filterIndex = 2; // the pages
    if (!m_previewPage.isEmpty())
        request.initialDir = QFileInfo(m_previewPage).absolutePath();
    else if (!m_document->fileName().isEmpty())
        request.initialDir = QFileInfo(m_document->fileName()).absolutePath();
    const FileChooserResult chosen = Prompts().chooseOpenFile(request);
    if (!chosen.accepted || chosen.path.isEmpty())
        return;
    SetPreviewPage(QDir::cleanPath(QFileInfo(chosen.path).absoluteFilePath()));
    SetPreviewShown(true);
}

void frmFile::SetPreviewPage(const QString &pagePath)
{
    m_previewPage = pagePath;
    PreviewPageChoices::SetPageFor(m_host.Settings(), m_document->fileName(), pagePath);
    showPreviewPage();
}

void frmFile::previewFileNameChanged()
{
    const QString now = m_document->fileName();
    if (now == m_previewSheetPath)
        return;
    if (!m_previewPage.isEmpty())
        PreviewPageChoices::SetPageFor(m_host.Settings(), now, m_previewPage);
    m_previewSheetPath = now;
    schedulePreviewPage();
}

void frmFile::schedulePreviewPage()
{
    // A preview not shown is given its page when it is shown.
    if (m_previewTimer && PreviewShown())
        m_previewTimer->start();
}

void frmFile::showPreviewPage()
{
#ifdef CORVANEL_HAVE_PREVIEW
    if (!m_preview)
        return;
    if (m_previewTimer)
        m_previewTimer->stop();
    PreviewSources *sources = m_host.PreviewDocuments();
    // Back to the specimen page is offered while a page of the user's is shown.
    btnSpecimen->setVisible(!m_previewPage.isEmpty());
    QString problem;
    if (!m_previewPage.isEmpty()) {
        // The page as Corvanel has it open, unsaved changes included, else as it is on disk.
        std::optional<QString> text = sources ? sources->OpenDocumentText(m_previewPage) : std::nullopt;
        if (!text) {
            TextFileContents contents;
            const IoError error = ReadTextFile(m_previewPage, contents);
            if (error.failed())
                problem = error.description;
            else
                text = contents.text;
        }
        if (text) {
            m_preview->SetPage(*text, m_previewPage);
            lblPreviewPage->setText(tr("Page: %1").arg(GetFileName(m_previewPage)));
            lblPreviewPage->setToolTip(QDir::toNativeSeparators(m_previewPage));
            return;
        }
    }

    // The specimen page stands in the sheet's folder, so that the sheet's own relative addresses
    // (pictures, fonts) are found. It links the sheet, which the preview reads from this window's
    // document, unsaved changes included; a sheet never saved, or a STYLE block, stands in it.
    const QString sheetPath = m_document->fileName();
    QString pagePath;
    QString sheetUrl;
    QString sheetText;
    if (!sheetPath.isEmpty()) {
        const QFileInfo sheet(sheetPath);
        pagePath = sheet.absoluteDir().filePath(QStringLiteral("corvanel-specimen.html"));
        if (sources && m_document->form() == SheetForm::Css)
            sheetUrl = QString::fromUtf8(QUrl::toPercentEncoding(sheet.fileName()));
    }
    if (sheetUrl.isEmpty()) {
        const StyleSheetText &read = m_document->sheetText();
        sheetText = read.form == SheetForm::Css
            ? read.text
            : read.text.mid(read.rulesStart, read.rulesEnd - read.rulesStart);
    }
    const SpecimenPage page(m_document->entries(), sheetUrl, Caption(), sheetText);
    m_preview->SetPage(page.html(), pagePath);
    if (problem.isEmpty()) {
        lblPreviewPage->setText(tr("Specimen page"));
        lblPreviewPage->setToolTip(tr("A sample of each element, class and id the style sheet styles"));
    } else {
        lblPreviewPage->setText(tr("Specimen page: %1 cannot be read").arg(GetFileName(m_previewPage)));
        lblPreviewPage->setToolTip(problem);
    }
#endif
}

} // namespace corvanel
