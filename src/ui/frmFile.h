#pragma once

#include "core/IoError.h"
#include "ui/DocumentWindow.h"

#include <QList>
#include <QString>
#include <QWidget>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QSplitter;
class QTimer;
class QToolButton;

namespace corvanel {

class CssHighlighter;
class FindBar;
class HostServices;
class InspectablePreview;
class RichTextBox;
class StyleSheetDocument;
class StyleSheetList;
struct TextChange;

// The document window of one style sheet: a view of its StyleSheetDocument, which it owns. The list
// of the entries (lvwStyles) and the text as written (rchFileData) stand in a splitter, side by side
// or one above the other. The document's text is the one truth: typing in the box changes it and the
// list follows; an edit through the list or the editor changes only that entry's text, which the box
// replaces in place (the caret and the scroll position stay). Saving writes the text. Every change is
// a step of the document's history (Edit, Undo and Redo); the title carries the unsaved sign.
class frmFile : public QWidget, public DocumentWindow {
    Q_OBJECT

public:
    explicit frmFile(HostServices &host, QWidget *parent = nullptr);
    ~frmFile() override;

    // DocumentWindow
    DocumentKind Kind() const override { return DocumentKind::StyleSheet; }
    QWidget *Widget() override { return this; }
    QString Caption() const override;
    void SetCaption(const QString &caption) override;
    QString Tag() const override { return m_tag; }
    void SetTag(const QString &tag) override { m_tag = tag; }
    QString FileName() const override;
    bool Saved() const override;
    // Loads the style sheet at the path, or starts a new one for an empty path. A read failure is
    // shown here; the window then holds what could be read. Always returns no error.
    IoError LoadFile(const QString &fName) override;
    bool QueryClose() override;
    void Activated() override { RefreshCommands(); }
    QList<QMenu *> Menus() const override;
    QMenu *WindowMenu() const override { return mnuWindow; }

    QAction *CommandAction(DocumentCommand command) const override;

    // The commands the window's actions run.
    void Save() { SaveFile(1); }
    void EditProperties();
    void NewStyle();
    void EditStyle();
    void RemoveStyle();
    // "Reformat all entries": every entry composed in the chosen layout, one step.
    void ReformatAll();
    // 2 list view, 3 details view.
    int ViewMode() const;
    void SetViewMode(int mode);

    // Save (index 1) and Save As (index 2).
    void SaveFile(int index);
    // The path chosen in the Save As dialog; empty when the user cancelled.
    QString AskSaveAsPath();
    // Writes the text as a save writes it, and changes nothing.
    IoError WriteTextAsIs(const QString &path);

    // Toolbar, view buttons, Edit style in text editor (offered while the text is not active), and
    // the Edit menu enabling.
    void RefreshCommands();
    // "Edit style in te&xt editor": selects the selected entry's name in the text.
    void FindEntryInText();
    // Places the shown parts (the list and the text box) in the current layout.
    void Layout();

    bool ShowStyleList() const;
    bool ShowTextEditor() const;
    bool HorizontalLayout() const;

    StyleSheetList *styleList() const { return lvwStyles; }
    RichTextBox *textBox() const { return rchFileData; }
    StyleSheetDocument &document() const { return *m_document; }
    QSplitter *splitter() const { return m_splitter; }
    FindBar *findBar() const { return m_findBar; }

    // Opens the entry at index (0-based) in the entry editor, the row selected; when the entry there
    // is no longer named name (the sheet changed), the first entry of that name. A name no entry has
    // any more is reported.
    void EditEntry(qsizetype index, const QString &name);

    // View, Preview (in builds with the page preview): a page that uses the sheet, beside the list
    // and the text: the page chosen for the sheet (kept for it in the settings) or, until one is
    // chosen, the specimen page made from the sheet. It follows every change of the sheet.
    bool PreviewShown() const;
    void SetPreviewShown(bool shown);
    // The preview; nullptr until it is first shown (and in builds without it).
    InspectablePreview *Preview() const { return m_preview; }
    // "Choose page...": asks for the page to preview the sheet with.
    void ChoosePreviewPage();
    // Previews the sheet with the page at pagePath from now on; empty: with the specimen page.
    void SetPreviewPage(const QString &pagePath);
    // The page chosen; empty while the specimen page is shown.
    QString PreviewPage() const { return m_previewPage; }

    // Edit, Find: the find bar under the text, which is shown first when it was hidden.
    void OpenFindBar();
    // Edit, Filter the list: the keyboard in the filter box above the list, which is shown first.
    void FocusListFilter();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildMenus();
    void EnableEditMenu();
    void UpdateViewMenu();
    // Replaces the text box's text; the highlighter colours it.
    void setBoxText(const QString &text);
    // The document's text changed: the box shows the change (unless the box made it).
    void showTextChange(const TextChange &change);
    // The document was read anew: the box shows its text.
    void showDocumentText();
    // The user changed the box: the change goes to the document.
    void boxEdited(qsizetype position, qsizetype removedUnits, const QString &inserted);
    // The box's text was replaced through its setters by someone else than this window.
    void boxReplaced();
    void applySettingsToList();
    void toggleStyleList();
    void toggleTextEditor();
    bool mayTakeFocus() const;
    void buildPreviewMenu();
    // Gives the preview the page it shows: the chosen page, else the specimen page.
    void showPreviewPage();
    void schedulePreviewPage();
    // The sheet was saved under a new name: its chosen page goes with it.
    void previewFileNameChanged();

    HostServices &m_host;
    StyleSheetDocument *m_document;
    QSplitter *m_outer; // the list and the text (m_splitter), and the preview beside them
    QSplitter *m_splitter;
    StyleSheetList *lvwStyles;
    RichTextBox *rchFileData;
    CssHighlighter *m_highlighter = nullptr;
    FindBar *m_findBar = nullptr;

    QString m_caption;
    QString m_tag;
    bool m_closed = false;
    bool m_laidOut = false;
    int m_updatingBox = 0; // > 0 while the window puts the document's text into the box

    QMenu *mnuFile = nullptr;
    QMenu *mnuEdit = nullptr;
    QMenu *mnuView = nullptr;
    QMenu *mnuWindow = nullptr;
    QMenu *mnuHeil = nullptr;

    QAction *mnuFileSave = nullptr;
    QAction *mnuEditUndo = nullptr;
    QAction *mnuEditRedo = nullptr;
    QAction *mnuFileProperties = nullptr;
    QAction *mnuEditNew = nullptr;
    QAction *mnuEditCut = nullptr;
    QAction *mnuEditCopy = nullptr;
    QAction *mnuEditPaste = nullptr;
    QAction *mnuEdit_Edit = nullptr;
    QAction *mnuEdit_Remove = nullptr;
    QAction *mnuEditReformat = nullptr;
    QAction *mnuEditFind = nullptr;
    QAction *mnuEditStyleInText = nullptr;
    QAction *mnuViewToolbar = nullptr;
    QAction *mnuViewFileSelector = nullptr;
    QAction *mnuViewList = nullptr;
    QAction *mnuViewDetails = nullptr;
    QAction *mnuView_Styles = nullptr;
    QAction *mnuView_Editor = nullptr;
    QAction *mnuViewHorizontal = nullptr;
    QAction *mnuViewVertical = nullptr;

    // The page preview (nullptr in builds without it, and until it is first shown).
    InspectablePreview *m_preview = nullptr;
    QString m_previewPage;
    QString m_previewSheetPath; // the file the chosen page is kept for
    QTimer *m_previewTimer = nullptr;
    QAction *mnuViewPreview = nullptr;
    QAction *mnuViewChoosePage = nullptr;
    QAction *mnuViewSpecimen = nullptr;
    QToolButton *btnChoosePage = nullptr;
    QToolButton *btnSpecimen = nullptr;
    QLabel *lblPreviewPage = nullptr;
};

} // namespace corvanel
