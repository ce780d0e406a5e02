#pragma once

#include "core/IoError.h"

#include <QList>
#include <QString>

class QMenu;
class QWidget;

namespace corvanel {

// The two kinds of document window, numbered as NewFile's fMode.
enum class DocumentKind {
    StyleSheet = 1,
    Html = 2,
};

// What the host asks of every document window. The style sheet window (frmFile) and the HTML window
// implement it. The named toolbar commands that a kind of window does not offer are ignored: their
// default bodies do nothing.
class DocumentWindow {
public:
    virtual ~DocumentWindow() = default;

    virtual DocumentKind Kind() const = 0;
    // The widget the host places in its document area. Closing it (QWidget::close) asks the close
    // question; a refusal makes close() return false. An accepted close calls the host's Closeform
    // with Tag() and then UpdateToolBar.
    virtual QWidget *Widget() = 0;

    // Title bar and tab caption.
    virtual QString Caption() const = 0;
    virtual void SetCaption(const QString &caption) = 0;
    // The document number as decimal text, given by the host.
    virtual QString Tag() const = 0;
    virtual void SetTag(const QString &tag) = 0;
    // The document's path; empty for a document never saved.
    virtual QString FileName() const = 0;
    // True while the window holds no unsaved change.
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

    // The named commands of the host's toolbar.
    virtual void Save() { }
    virtual void EditProperties() { }
    virtual void NewStyle() { }
    virtual void EditStyle() { }
    virtual void RemoveStyle() { }
    // 2 list view, 3 details view.
    virtual int ViewMode() const { return 0; }
    virtual void SetViewMode(int mode) { (void)mode; }
    virtual void InsertStyle() { }
    virtual void SelectStyle() { }
};

} // namespace corvanel
