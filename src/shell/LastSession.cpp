#include "shell/LastSession.h"

#include "core/SettingsStore.h"
#include "shell/AppVersion.h"
#include "shell/frmHost.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace corvanel {

namespace {

QString key(const char *name, int number)
{
    return QLatin1String(name) + QString::number(number);
}

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect rectFromText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return {};
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return {};
    }
    return v[2] > 0 && v[3] > 0 ? QRect(v[0], v[1], v[2], v[3]) : QRect();
}

} // namespace

SessionLayout SessionLayout::Capture(const frmHost &host)
{
    SessionLayout layout;
    const DocumentWindow *active = host.ActiveDocument();
    for (QMdiSubWindow *sub : host.DocumentArea()->subWindowList(QMdiArea::CreationOrder)) {
        const DocumentWindow *window = nullptr;
        for (const DocumentWindow *open : host.Documents().OpenDocuments())
            if (host.SubWindowOf(open) == sub)
                window = open;
        if (!window || window->FileName().isEmpty())
            continue;
        Window w;
        w.path = window->FileName();
        w.kind = window->Kind();
        w.geometry = sub->isMaximized() || sub->isMinimized() ? sub->normalGeometry() : sub->geometry();
        w.state = sub->isMaximized() ? QStringLiteral("maximized")
            : sub->isMinimized()     ? QStringLiteral("minimized")
                                     : QStringLiteral("normal");
        layout.windows.push_back(w);
        if (window == active)
            layout.active = int(layout.windows.size());
    }
    return layout;
}

void SessionLayout::Store(SettingsStore &store) const
{
    const QString app = AppVersion::ProductName();
    const QString section = Section();
    const int before = store.read(app, section, QStringLiteral("Count"), QStringLiteral("0")).toInt();
    store.write(app, section, QStringLiteral("Count"), QString::number(windows.size()));
    for (int n = 1; n <= int(windows.size()); ++n) {
        const Window &w = windows[n - 1];
        store.write(app, section, key("File", n), w.path);
        store.write(app, section, key("Kind", n), QString::number(int(w.kind)));
        store.write(app, section, key("Geometry", n), rectText(w.geometry));
        store.write(app, section, key("State", n), w.state);
    }
    // Keys of a longer session before are emptied.
    for (int n = int(windows.size()) + 1; n <= before; ++n)
        for (const char *name : { "File", "Kind", "Geometry", "State" })
            store.write(app, section, key(name, n), QString());
    store.write(app, section, QStringLiteral("Active"), QString::number(active));
}

SessionLayout SessionLayout::Load(SettingsStore &store)
{
    const QString app = AppVersion::ProductName();
    const QString section = Section();
    SessionLayout layout;
    const int count = qBound(
        0, store.read(app, section, QStringLiteral("Count"), QStringLiteral("0")).toInt(), 1000);
    for (int n = 1; n <= count; ++n) {
        Window w;
        w.path = store.read(app, section, key("File", n), QString());
        if (w.path.isEmpty())
            continue;
        w.kind = store.read(app, section, key("Kind", n), QStringLiteral("1")) == QStringLiteral("2")
            ? DocumentKind::Html
            : DocumentKind::StyleSheet;
        w.geometry = rectFromText(store.read(app, section, key("Geometry", n), QString()));
        w.state = store.read(app, section, key("State", n), QStringLiteral("normal"));
        layout.windows.push_back(w);
        if (n == store.read(app, section, QStringLiteral("Active"), QStringLiteral("0")).toInt())
            layout.active = int(layout.windows.size());
    }
    return layout;
}

void SessionLayout::Reopen(frmHost &host) const
{
    DocumentWindow *activeWindow = nullptr;
    for (size_t i = 0; i < windows.size(); ++i) {
        const Window &w = windows[i];
        if (!QFileInfo(w.path).isFile())
            continue;
        DocumentWindow *window = host.OpenDocumentWindow(w.kind, w.path);
        QMdiSubWindow *sub = window ? host.SubWindowOf(window) : nullptr;
        if (!sub)
            continue;
        if (w.geometry.isValid())
            sub->setGeometry(w.geometry);
        if (w.state == QStringLiteral("maximized"))
            sub->showMaximized();
        else if (w.state == QStringLiteral("minimized"))
            sub->showMinimized();
        if (int(i) + 1 == active)
            activeWindow = window;
    }
    if (activeWindow)
        host.BringToFront(activeWindow);
}

} // namespace corvanel
