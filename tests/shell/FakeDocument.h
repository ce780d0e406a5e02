/*
 * Provides document windows that run without files or dialogs, and a factory that hands them to
 * the host under test. A test sets the factory's plans, lets the host open something, then reads
 * what the window recorded. The windows call back into the host as they are loaded, activated and
 * closed, so host and fake drive each other through HostServices.
 */
#pragma once

#include "core/PathHelpers.h"
#include "shell/DocumentWindowFactory.h"
#include "ui/DocumentWindow.h"
#include "ui/HostServices.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <map>
#include <set>
#include <vector>

namespace corvanel::test {

// A document window that records what the host asks of it. A style sheet fake names itself in
// LoadFile as frmFile does; an HTML fake returns the planned error. Each offers the toolbar commands
// of its kind as the real windows do (less those it is told to withhold): every action records its
// command when triggered; the style sheet fake's two view actions are an exclusive pair with the
// details view checked.
class FakeDocument : public QWidget, public DocumentWindow {
public:
    // The menus and actions are children of this widget and are deleted with it; the members only
    // point to them.
    FakeDocument(HostServices &host, DocumentKind kind, const std::set<DocumentCommand> &withheld = {})
        : m_host(host), m_kind(kind)
    {
        auto *file = new QMenu(QStringLiteral("&File"), this);
        file->setObjectName(QStringLiteral("fakeFile"));
        mnuWindow = new QMenu(QStringLiteral("&Window"), this);
        mnuWindow->addAction(QStringLiteral("Cascade"));
        m_menus = { file, mnuWindow };

        const bool sheet = kind == DocumentKind::StyleSheet;
        // The last column ties a command to the kind of document: four are offered by both, five
        // by style sheets alone and two by HTML alone. The name is what ends up in commands when
        // the action is triggered.
        const struct {
            DocumentCommand command;
            const char *name;
            bool offered;
        } commandsOffered[] = {
            { DocumentCommand::Save, "Save", true },
            { DocumentCommand::Undo, "Undo", true },
            { DocumentCommand::Redo, "Redo", true },
            { DocumentCommand::Properties, "EditProperties", true },
            { DocumentCommand::NewStyle, "NewStyle", sheet },
            { DocumentCommand::EditStyle, "EditStyle", sheet },
            { DocumentCommand::RemoveStyle, "RemoveStyle", sheet },
            { DocumentCommand::ViewList, "ViewMode 2", sheet },
            { DocumentCommand::ViewDetails, "ViewMode 3", sheet },
            { DocumentCommand::InsertStyle, "InsertStyle", !sheet },
            { DocumentCommand::SelectStyle, "SelectStyle", !sheet },
        };
        for (const auto &offer : commandsOffered)
            if (offer.offered && !withheld.count(offer.command))
                m_actions[offer.command] = recorder(QLatin1String(offer.name));
        // A second connection beside the recorder's, so triggering Save both logs "Save" and marks
        // the document as saved. Nothing is written.
        if (QAction *save = action(DocumentCommand::Save))
            connect(save, &QAction::triggered, this, [this] { saved = true; });
        // An action group is exclusive by default, so checking one view unchecks the other.
        // Withheld actions are skipped, and the group may hold one or none.
        auto *views = new QActionGroup(this);
        for (DocumentCommand view : { DocumentCommand::ViewList, DocumentCommand::ViewDetails })
            if (QAction *item = action(view)) {
                item->setCheckable(true);
                views->addAction(item);
            }
        // Must follow the loop above, as Qt ignores setChecked on an action that isn't checkable.
        // It emits toggled and not triggered, so commands stays empty.
        if (QAction *details = action(DocumentCommand::ViewDetails))
            details->setChecked(true);
    }

    // The action for a command, nullptr when not offered.
    QAction *action(DocumentCommand command) const
    {
        const auto found = m_actions.find(command);
        return found == m_actions.end() ? nullptr : found->second;
    }

    DocumentKind Kind() const override { return m_kind; }
    QWidget *Widget() override { return this; }
    QString Caption() const override { return m_caption; }
    void SetCaption(const QString &caption) override
    {
        m_caption = caption;
        // Qt replaces "[*]" with a star while the window is marked as modified, and with nothing
        // otherwise.
        setWindowTitle(caption + QStringLiteral("[*]"));
    }
    QString Tag() const override { return m_tag; }
    void SetTag(const QString &tag) override { m_tag = tag; }
    QString FileName() const override { return m_fileName; }
    bool Saved() const override { return saved; }
    // The file name is recorded even when an error is returned. A style sheet without a name takes
    // the host's next counter value, giving "New file 1 (CSS)" for 1; the counter is left alone
    // when there is a name. An HTML fake sets no caption of its own.
    IoError LoadFile(const QString &fName) override
    {
        m_fileName = fName;
        if (m_kind == DocumentKind::StyleSheet) {
            const QString name = fName.isEmpty() ? QString() : GetFileName(fName);
            SetCaption(name.isEmpty() ? QStringLiteral("New file %1 (CSS)").arg(m_host.NextFileIDCounter())
                                      : name);
        }
        return loadError;
    }
    bool QueryClose() override
    {
        // Logged on every call, so a test can count how often the host asked.
        commands << QStringLiteral("QueryClose");
        return saved || allowClose;
    }
    void Activated() override
    {
        // Counted before the call back into the host, so the number is already right if the host
        // looks at this window.
        ++activations;
        m_host.UpdateToolBar();
    }
    QList<QMenu *> Menus() const override { return m_menus; }
    QMenu *WindowMenu() const override { return mnuWindow; }

    QAction *CommandAction(DocumentCommand command) const override { return action(command); }

    IoError loadError;
    // The window closes if either this or allowClose is true; a test clears this one to make a
    // document that refuses.
    bool saved = true;
    bool allowClose = false;
    int activations = 0;
    QStringList commands;

protected:
    // A refused close ignores the event and leaves the window listed. Once closed, a further close
    // event is accepted without asking or telling the host again.
    void closeEvent(QCloseEvent *event) override
    {
        if (m_closed || !QueryClose()) {
            event->setAccepted(m_closed);
            return;
        }
        // Set before the host is called, so a close that comes back from there takes the short way
        // out. The toolbar is updated last, when this document has already left the host's list.
        m_closed = true;
        event->accept();
        m_host.Closeform(m_tag);
        m_host.UpdateToolBar();
    }

private:
    QAction *recorder(const QString &command)
    {
        auto *action = new QAction(command, this);
        connect(action, &QAction::triggered, this, [this, command] { commands << command; });
        return action;
    }

    // Only a reference, so the host must outlive its windows.
    HostServices &m_host;
    std::map<DocumentCommand, QAction *> m_actions;
    DocumentKind m_kind;
    QString m_caption;
    QString m_tag;
    QString m_fileName;
    bool m_closed = false;
    QMenu *mnuWindow = nullptr;
    QList<QMenu *> m_menus;
};

// Makes fakes and remembers them (they belong to the host's document area).
class FakeFactory : public DocumentWindowFactory {
public:
    DocumentWindow *CreateStyleSheetWindow(HostServices &host) override
    {
        return make(host, DocumentKind::StyleSheet);
    }
    DocumentWindow *CreateHtmlWindow(HostServices &host) override { return make(host, DocumentKind::Html); }

    // The error the next HTML window's LoadFile returns.
    IoError nextHtmlError;
    // The commands the next window does not offer.
    std::set<DocumentCommand> nextWithheld;
    // QPointer turns null when the window is deleted, but its entry stays, so indexes keep
    // matching the order of creation.
    std::vector<QPointer<FakeDocument>> made;

    // Null when nothing was made yet, and also when the newest window has since been deleted.
    FakeDocument *last() const { return made.empty() ? nullptr : made.back().data(); }

private:
    // Plans hold for one window. The withheld commands are used up by the next window of either
    // kind, while the planned error waits for an HTML window and survives style sheets made in
    // between.
    DocumentWindow *make(HostServices &host, DocumentKind kind)
    {
        auto *window = new FakeDocument(host, kind, nextWithheld);
        nextWithheld.clear();
        if (kind == DocumentKind::Html) {
            window->loadError = nextHtmlError;
            nextHtmlError = IoError {};
        }
        made.emplace_back(window);
        return window;
    }
};

} // namespace corvanel::test
