#include <QApplication>
#include <gtest/gtest.h>

#ifdef CORVANEL_HAVE_PREVIEW
#include "preview/PreviewEngine.h"
#endif

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef CORVANEL_HAVE_PREVIEW
    // The tests run as root in CI, where the engine's sandbox cannot start; Corvanel itself keeps it.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    corvanel::PreviewEngine::RegisterScheme();
#endif
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
