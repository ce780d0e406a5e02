#include "core/QtSettingsStore.h"
#include "core/UserPrompts.h"
#include "platform/QtUserPrompts.h"
#include "shell/AppVersion.h"
#include "shell/CommandLine.h"
#include "shell/DocumentWindowFactory.h"
#include "shell/FileHandOver.h"
#include "shell/Logo.h"
#include "shell/SessionRecovery.h"
#include "shell/TestSteps.h"
#include "shell/frmHost.h"
#include "shell/frmSplash.h"

#ifdef CORVANEL_HAVE_PREVIEW
#include "preview/PreviewEngine.h"
#endif

#include <QApplication>
#include <QScreen>
#include <cstdio>

using namespace corvanel;

namespace {

void setNames()
{
    QCoreApplication::setOrganizationName(AppVersion::ProductName());
    QCoreApplication::setApplicationName(AppVersion::ProductName());
    QCoreApplication::setApplicationVersion(AppVersion::NumberText());
}

} // namespace

int main(int argc, char **argv)
{
#ifdef CORVANEL_HAVE_PREVIEW
    // The page preview's URL scheme is known to the engine before any application object is made.
    PreviewEngine::RegisterScheme();
#endif
    // The arguments are read, and the files handed to a running Corvanel, before any window system
    // is needed: `corvanel --version` answers on a terminal without a display.
    CommandLine request;
    {
        QCoreApplication core(argc, argv);
        setNames();
        request = CommandLine::Parse(QCoreApplication::arguments());
        if (request.action == CommandLine::Action::Exit) {
            std::fputs(request.output.toLocal8Bit().constData(), stdout);
            std::fputs(request.errors.toLocal8Bit().constData(), stderr);
            return request.exitCode;
        }
        if (FileHandOver::SendToRunningInstance(FileHandOver::ServerName(), request.files))
            return 0;
    }

    QApplication app(argc, argv);
    setNames();
    QApplication::setWindowIcon(CorvanelIcon());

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
    // Later starts hand their files to this one.
    FileHandOverServer handOver;
    QObject::connect(&handOver, &FileHandOverServer::filesReceived, &host, &frmHost::FilesHandedOver);
    handOver.Listen(FileHandOver::ServerName());

    // Maximised; without a window manager to maximise it, the whole screen all the same.
    if (const QScreen *screen = host.screen())
        host.setGeometry(screen->availableGeometry());
    host.showMaximized();
    QCoreApplication::processEvents();

    splash.close();
    host.activateWindow();
    QCoreApplication::processEvents();

    // Recovery copies of unsaved work, in the user's data folder; the documents of the last session
    // when the option asks for them.
    SessionRecovery recovery(host, store, RecoveryStore::DefaultFolder());
    recovery.Start();
    recovery.ReopenLastSession();
    // The files named on the command line open as the Open command opens them.
    host.OpenFiles(request.files);
    // Then what a Corvanel that stopped left behind is offered back.
    const TestSteps steps = TestSteps::FromEnvironment();
    {
        const ScopedModalHandler answer(steps.RecoveryAnswer());
        recovery.OfferCopies();
    }
    steps.Run(host);
    return app.exec();
}
