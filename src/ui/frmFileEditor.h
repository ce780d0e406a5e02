#pragma once

#include "core/IoError.h"
#include "core/TextFile.h"
#include "document/HtmlDocument.h"
#include "html/StyleCollection.h"
#include "ui/DocumentWindow.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class QAction;
class QMenu;
class QSplitter;

namespace corvanel {

class FindBar;
class HostServices;
class InspectablePreview;
class PagePreview;
class RichTextBox;
class frmSelectStyle;

// The document window of one HTML page, a view of its HtmlDocument: the page as plain text in
// rchEditor, with the tag colouring, the style commands and the header dialog. What the user types
// and every command goes to the document as one step of its history; Edit, Undo and Redo walk it,
// and the box follows each change. The title carries the unsaved sign, and Save is enabled only
// while the page holds changes. It asks before a page with unsaved changes is closed.
class frmFileEditor : public QWidget, public DocumentWindow {
    Q_OBJECT

public:
    explicit frmFileEditor(HostServices &host, QWidget *parent = nullptr);
    ~frmFileEditor() override;

    // DocumentWindow
    DocumentKind Kind() const override { return DocumentKind::Html; }
    QWidget *Widget() override { return this; }
    QString Caption() const override;
    void SetCaption(const QString &caption) override;
    QString Tag() const override { return m_tag; }
    void SetTag(const QString &tag) override { m_tag = tag; }
    QString FileName() const override { return m_page->fileName(); }
    bool Saved() const override { return !m_page->isModified(); }
    // Reads the page. A page that cannot be read is reported here (and ErrorInFile raised); the
    // window then stays empty and no error is returned.
    IoError LoadFile(const QString &fName) override;
    bool QueryClose() override;
    void Activated() override;
    QList<QMenu *> Menus() const override;
    QMenu *WindowMenu() const override { return mnuWindow; }

    QAction *CommandAction(DocumentCommand command) const override;

    // The commands the window's actions run.
    void Save(); // File, Save
    void EditProperties(); // File, Properties: the header dialog
    void SelectStyle(); // a style for the tag at the caret
    void InsertStyle(); // wraps the selection in a styled SPAN

    // File, Save (index 1) and File, Save As.. (index 2).
    void mnuFile_Save_Click(int index);

    // The page this window shows.
    HtmlDocument &Page() { return *m_page; }
    const HtmlDocument &Page() const { return *m_page; }

    // The saved flag: true marks the page's present state as the one on disk, false marks the page
    // unsaved until the next save.
    void SetFileSaved(bool saved);
    void SetSaveFile(bool saved) { SetFileSaved(saved); }

    // The page's style sheets and their style names.
    void ExamineStyles();
    const StyleCollection &Styles() const { return m_page->Styles(); }
    qsizetype StyleCount() const { return Styles().StyleCount(); }
    QString StyleName(qsizetype index) const { return Styles().StyleName(index); }
    QString StyleDefinition(const QString &name) const { return Styles().StyleDefinition(name); }

    // The page's HEAD element without its closing tag (empty when there is none). Writing puts a new
    // HEAD element in its place as one "Change page header" step and collects the styles again.
    QString HeaderTagContents() const { return m_page->HeaderTagContents(); }
    void SetHeaderTagContents(const QString &header) { m_page->changeHeader(header); }

    // Edit, Apply color coding: every tag of the page in its colour; the caret stays where it was.
    void colourCodeFile();
    // Selects line n (0-based, lines ending at carriage returns) with its closing carriage return.
    void SelectLine(qsizetype n);
    // Makes the selection black, then colours each tag in it.
    void ColourTagsInSelection();

    // Edit, Change Font: face, size, bold and italic from the font chooser.
    void ChangeFont();

    // The editor's geometry for a window of the given outer size and inner width (pixels): the
    // outer width less 120 twips, the outer height less 400 twips, and a right margin of the inner
    // width less 1000 twips; none below zero.
    struct EditorGeometry {
        int width = 0;
        int height = 0;
        int rightMargin = 0;
    };
    static EditorGeometry EditorGeometryFor(int outerWidth, int outerHeight, int innerWidth);

    // The line breaks the page is written with: LF only for a page read so, else CR LF.
    bool WritesLfOnly() const { return m_page->writesLfOnly(); }
    TextEncoding Encoding() const { return m_page->encoding(); }

    // A menu item by its name ("mnuFile_Save") and, for the items told apart by index, its index.
    QAction *MenuItem(const QString &name, int index = -1) const;

    // View, Preview: the page rendered beside its text, following every change (builds with the
    // preview only). The choice is kept in the settings for the next window.
    bool PreviewShown() const;
    void SetPreviewShown(bool shown);
    // The preview; nullptr until it is first shown (and in builds without it).
    PagePreview *Preview() const { return m_preview; }
    // The preview with its Inspect button: a click on an element selects its start tag in the text.
    InspectablePreview *Inspector() const { return m_inspector; }

    RichTextBox *rchEditor = nullptr;
    // The text and, once shown, the preview beside it.
    QSplitter *splEditor = nullptr;
    // The find bar under the editor (Edit, Find).
    FindBar *findBar() const { return m_findBar; }

signals:
    // LoadFile could not read the page.
    void ErrorInFile(int number, const QString &description);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildMenus();
    QAction *addItem(QMenu *menu, const QString &name, const QString &caption, int index = -1);
    void placeEditor();
    void showTabsAsFourCharacters();
    void showTitle();
    void boxEdited(qsizetype position, qsizetype removedUnits, const QString &inserted);
    void pageChanged(const TextChange &change);
    void pageReset();
    void modifiedChanged(bool modified);
    void viewMenuOpening();
    void showPageInPreview();
    void connectInspector();
    void showEditContextMenu(const QPoint &globalPos);
    frmSelectStyle &insertStyleDialog();

    HostServices &m_host;
    HtmlDocument *m_page; // owned (a child object)
    QString m_caption;
    QString m_tag;
    bool m_closed = false;
    bool m_boxEditing = false; // the box reports a change it already shows
    std::unique_ptr<frmSelectStyle> m_insertDialog; // kept hidden between Insert Style uses
    FindBar *m_findBar = nullptr;
    PagePreview *m_preview = nullptr;
    InspectablePreview *m_inspector = nullptr; // holds m_preview

    QMenu *mnuFile = nullptr;
    QMenu *mnuFile_New = nullptr;
    QMenu *mnuEdit = nullptr;
    QMenu *mnuView = nullptr;
    QMenu *mnuWindow = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuInsertStyle = nullptr; // the toolbar's Insert Style; in no menu
    QAction *mnuEditUndo = nullptr;
    QAction *mnuEditRedo = nullptr;
    QAction *mnuViewToolbar = nullptr;
    QAction *mnuViewFileSelector = nullptr;
    QAction *mnuViewPreview = nullptr; // nullptr in builds without the preview
};

} // namespace corvanel
