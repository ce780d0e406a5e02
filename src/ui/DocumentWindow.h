#pragma once

#include "core/IoError.h"

#include <QList>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace corvanel {

// The two kinds of document window, numbered as NewFile's fMode.
enum class DocumentKind {
    StyleSheet = 1,
    Html = 2,
};

// The commands of the host's toolbar that a document window may offer. The window owns one QAction
// for each command it offers (the same action stands in its own menus) and keeps its enabled and
// checked state; the host's toolbar buttons show and trigger the active window's actions.
enum class DocumentCommand {
    Save,
    Undo,
    Redo,
    Properties,
    NewStyle,
    EditStyle,
    RemoveStyle,
    ViewList, // checkable; with ViewDetails one exclusive pair
    ViewDetails,
    InsertStyle,
    SelectStyle,
    Preview, // checkable: the page preview beside the document (only in builds with the preview)
};

// What the host asks of every document window. The style sheet window (frmFile) and the HTML window
// implement it.
class DocumentWindow {
public:
    virtual ~DocumentWindow() = default;

    virtual DocumentKind Kind() const = 0;
    // The widget the host places in its document area. Closing it (QWidget::close) asks the close
    // question; a refusal makes close() return false. An accepted close calls the host's Closeform
    // with Tag() and then UpdateToolBar. The widget's window title carries the "[*]" placeholder and
    // its windowModified flag follows the document's unsaved state (QEvent::ModifiedChange tells
    // the host when it changes).
    virtual QWidget *Widget() = 0;

    // Title bar and tab caption, without the unsaved sign.
    virtual QString Caption() const = 0;
    virtual void SetCaption(const QString &caption) = 0;
    // The document number as decimal text, given by the host.
    virtual QString Tag() const = 0;
    virtual void SetTag(const QString &tag) = 0;
    // The document's path; empty for a document never saved.
    virtual QString FileName() const = 0;
    // True while the document holds no unsaved change (its undo history stands at its clean state).
    virtual bool Saved() const = 0;

    // Loads the document from the path; an empty path starts a new one. Read failures are shown by
    // the window itself; the returned error is a later failure that the host reports (HTML window).
    virtual IoError LoadFile(const QString &fName) = 0;

    // Asks the close question when there are unsaved changes; true when the window may close.
    virtual bool QueryClose() = 0;

    // The host calls this whenever the window becomes the active document window.
    virtual void Activated() = 0;

    // The window's top-level menus in order (File, Edit, View, Window, Help), owned by the window. The
    // host shows them in its menu bar while the window is active.
    virtual QList<QMenu *> Menus() const = 0;
    // The Window menu, below whose items the host lists the open document windows.
    virtual QMenu *WindowMenu() const = 0;

    // The window's action for a toolbar command; nullptr when the window does not offer it. While
    // the window is active, the host's button for the command is shown, enabled and checked as the
    // action is (following its changed signal), and a click on it triggers the action; the window
    // keeps its actions' state and never sets the host's buttons. The host asks again whenever it
    // re-evaluates its toolbar.
    virtual QAction *CommandAction(DocumentCommand command) const = 0;
};

} // namespace corvanel
