#pragma once

#include "core/PathHelpers.h"
#include "shell/DocumentWindowFactory.h"
#include "ui/DocumentWindow.h"
#include "ui/HostServices.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace corvanel::test {

// A document window that records what the host asks of it. A style sheet fake names itself in
// LoadFile as frmFile does; an HTML fake returns the planned error.
class FakeDocument : public QWidget, public DocumentWindow {
public:
    FakeDocument(HostServices &host, DocumentKind kind) : m_host(host), m_kind(kind)
    {
        auto *file = new QMenu(QStringLiteral("&File"), this);
        file->setObjectName(QStringLiteral("fakeFile"));
        mnuWindow = new QMenu(QStringLiteral("&Window"), this);
        mnuWindow->addAction(QStringLiteral("Cascade"));
        m_menus = { file, mnuWindow };
        m_save = recorder(QStringLiteral("Save"));
        connect(m_save, &QAction::triggered, this, [this] { saved = true; });
        m_properties = recorder(QStringLiteral("EditProperties"));
        m_newStyle = recorder(QStringLiteral("NewStyle"));
        m_viewDetails = recorder(QStringLiteral("ViewMode 3"));
        m_insertStyle = recorder(QStringLiteral("InsertStyle"));
    }

    DocumentKind Kind() const override { return m_kind; }
    QWidget *Widget() override { return this; }
    QString Caption() const override { return windowTitle(); }
    void SetCaption(const QString &caption) override { setWindowTitle(caption); }
    QString Tag() const override { return m_tag; }
    void SetTag(const QString &tag) override { m_tag = tag; }
    QString FileName() const override { return m_fileName; }
    bool Saved() const override { return saved; }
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
        commands << QStringLiteral("QueryClose");
        return saved || allowClose;
    }
    void Activated() override
    {
        ++activations;
        m_host.UpdateToolBar();
    }
    QList<QMenu *> Menus() const override { return m_menus; }
    QMenu *WindowMenu() const override { return mnuWindow; }

    QAction *CommandAction(DocumentCommand command) const override
    {
        switch (command) {
        case DocumentCommand::Save: return m_save;
        case DocumentCommand::Properties: return m_properties;
        case DocumentCommand::NewStyle: return m_newStyle;
        case DocumentCommand::ViewDetails: return m_viewDetails;
        case DocumentCommand::InsertStyle: return m_insertStyle;
        default: return nullptr;
        }
    }

    IoError loadError;
    bool saved = true;
    bool allowClose = false;
    int activations = 0;
    QStringList commands;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (m_closed || !QueryClose()) {
            event->setAccepted(m_closed);
            return;
        }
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

    HostServices &m_host;
    QAction *m_save = nullptr;
    QAction *m_properties = nullptr;
    QAction *m_newStyle = nullptr;
    QAction *m_viewDetails = nullptr;
    QAction *m_insertStyle = nullptr;
    DocumentKind m_kind;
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
    std::vector<QPointer<FakeDocument>> made;

    FakeDocument *last() const { return made.empty() ? nullptr : made.back().data(); }

private:
    DocumentWindow *make(HostServices &host, DocumentKind kind)
    {
        auto *window = new FakeDocument(host, kind);
        if (kind == DocumentKind::Html) {
            window->loadError = nextHtmlError;
            nextHtmlError = IoError {};
        }
        made.emplace_back(window);
        return window;
    }
};

} // namespace corvanel::test
