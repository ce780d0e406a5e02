#pragma once

#include "css/DefinitionFormatter.h"
#include "css/colStyles.h"

#include <QString>

#include <vector>

class QMenu;
class QWidget;

namespace corvanel {

class PreviewSources;
class colSettings;
class frmEditor;

// The host's window arrangements, numbered as the Window menu items of the document windows.
enum class WindowArrangement {
    Cascade = 0,
    TileHorizontal = 1,
    TileVertical = 2,
    ArrangeIcons = 3,
};

// What a document window (style sheet or HTML) needs of the host window that holds it. The host
// (frmHost) implements it; tests implement it with a fake.
class HostServices {
public:
    virtual ~HostServices() = default;

    // The settings object, created on first use.
    virtual colSettings &Settings() = 0;
    // The one style entry editor, hidden while idle. It is created when it is first asked for (an
    // entry is made or edited); loading, listing and saving a style sheet never ask for it.
    virtual frmEditor &Editor() = 0;
    // The options of composing definitions that the entry editor's check boxes set and every style
    // sheet's writer reads; one object for the host's whole life.
    CompositionOptions &Composition() { return m_composition; }

    // The running number of new documents ("New file 4 (CSS)").
    virtual int NextFileIDCounter() const = 0;
    // "desc|pattern|desc|pattern|..." for the open and save choosers.
    virtual QString DialogFilter() const = 0;
    // fMode 1: style sheet window, 2: HTML window; an empty fName makes a new document.
    virtual void NewFile(const QString &fName, int fMode) = 0;
    // Asks for a file and opens it.
    virtual void OpenFile() = 0;
    // Gives the first file tab whose caption equals OldName (without regard to case) the caption NewName.
    virtual void RenameFile(const QString &OldName, const QString &NewName) = 0;
    // A document window with this Tag has closed: forget it and remove its tab.
    virtual void Closeform(const QString &fTag) = 0;
    // Re-evaluates the toolbar for the active document window. The toolbar's command buttons follow
    // the active window's command actions (DocumentWindow::CommandAction) by themselves; a window
    // sets the state of its own actions and never that of the host's buttons.
    virtual void UpdateToolBar() = 0;

    // Toolbar1 and the file selector bar picFileBar.
    virtual bool ToolbarVisible() const = 0;
    virtual void SetToolbarVisible(bool visible) = 0;
    virtual bool FileBarVisible() const = 0;
    virtual void SetFileBarVisible(bool visible) = 0;

    // The Window menu: arranges the document windows.
    virtual void ArrangeWindows(WindowArrangement arrangement) = 0;

    // The host's own dialogs and commands that document windows' menus offer.
    virtual void ShowOptions() = 0; // the options dialog, modal
    virtual void ShowHelp() = 0; // Help, Contents
    // The help at one of its pages (a file of the help folder, such as "htmlpages.html"): F1 in a
    // document window.
    virtual void ShowHelpPage(const QString &page)
    {
        (void)page;
        ShowHelp();
    }
    virtual void ShowAbout() = 0; // the about box, modal
    virtual void Exit() = 0; // File, Exit

    // File, Recent files: one menu of the host that every File menu holds as its submenu (nullptr: the
    // host keeps no such list). A window inserts it and never changes it.
    virtual QMenu *RecentFilesMenu() { return nullptr; }

    // The open documents as the page previews read them (nullptr: the previews read only the disk).
    virtual PreviewSources *PreviewDocuments() { return nullptr; }

    // An open style sheet: its file (empty for one never saved) and its entries as they stand now.
    struct OpenStyleSheet {
        QString path;
        colStyles entries;
    };
    // The style sheets open in their windows, in the order of opening (what a preview's Inspect
    // looks at); a host that holds no style sheet windows has none.
    virtual std::vector<OpenStyleSheet> OpenStyleSheets() const { return {}; }
    // Opens the entry at index (0-based) of the style sheet at path in the entry editor of its
    // window, opening the sheet first when it is not open; name is the entry's name when it was
    // listed, which finds it when the sheet has changed since.
    virtual void EditStyleSheetEntry(const QString &path, qsizetype index, const QString &name) = 0;

    // The window that owns the document windows' modal dialogs (nullptr: none).
    virtual QWidget *DialogOwner() = 0;

private:
    CompositionOptions m_composition;
};

} // namespace corvanel
