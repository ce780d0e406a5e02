#include "core/QtSettingsStore.h"
#include "core/UserPrompts.h"
#include "platform/QtUserPrompts.h"
#include "shell/AppVersion.h"
#include "shell/DocumentWindowFactory.h"
#include "shell/frmHost.h"
#include "shell/frmSplash.h"

#include <QApplication>
#include <QScreen>

using namespace corvanel;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(AppVersion::ProductName());
    QCoreApplication::setApplicationName(AppVersion::ProductName());
    QCoreApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(AppVersion::Major).arg(AppVersion::Minor).arg(AppVersion::Revision));

    QtUserPrompts prompts;
    const ScopedPrompts installed(&prompts);
    QtSettingsStore store;
    StandardDocumentWindowFactory factory;

    // The splash first, drawn before the host window is built.
    frmSplash splash;
    splash.show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    frmHost host(store, factory);
    // Maximised; without a window manager to maximise it, the whole screen all the same.
    if (const QScreen *screen = host.screen())
        host.setGeometry(screen->availableGeometry());
    host.showMaximized();
    QCoreApplication::processEvents();

    splash.close();
    QCoreApplication::processEvents();
    return app.exec();
}
