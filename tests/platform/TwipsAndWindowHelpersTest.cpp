#include "platform/BusyCursor.h"
#include "platform/Twips.h"
#include "platform/WindowHelpers.h"

#include "common/FakePrompts.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace corvanel {
namespace {

TEST(Twips, ConvertsAtTheGivenDpi)
{
    struct Case {
        int twips;
        qreal dpi;
        int pixels;
    };
    const Case cases[] = {
        { 15, 96, 1 }, { 1440, 96, 96 }, { 5640, 96, 376 },  { 6750, 96, 450 }, { 1440, 120, 120 },
        { 7, 96, 0 },  { 8, 96, 1 },     { -1000, 96, -67 }, { 0, 144, 0 },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TwipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << " at " << c.dpi;
    }
    EXPECT_EQ(PixelsToTwips(1, 96), 15);
    EXPECT_EQ(PixelsToTwips(376, 96), 5640);
    EXPECT_EQ(PixelsToTwips(96, 120), 1152);
}

TEST(Twips, ResizesAWidget)
{
    QWidget parent;
    auto *child = new QWidget(&parent);
    ResizeInTwips(child, 1500, 3000);
    EXPECT_EQ(child->size(), QSize(TwipsToPixelsX(1500), TwipsToPixelsY(3000)));
    ResizeInTwips(child, -30, -30);
    EXPECT_EQ(child->size(), QSize(0, 0));
}

TEST(WindowHelpers, CentreFormMovesToTheScreenCentreWithoutResizing)
{
    QWidget window;
    window.resize(301, 200);
    CentreForm(&window);
    const QRect screen = window.screen()->geometry();
    EXPECT_EQ(window.size(), QSize(301, 200));
    EXPECT_NEAR(window.x() - screen.left(), (screen.width() - 301) / 2.0, 0.51);
    EXPECT_NEAR(window.y() - screen.top(), (screen.height() - 200) / 2.0, 0.51);
}

TEST(WindowHelpers, CentreWindowCentresAControlWithinItsParent)
{
    QWidget parent;
    parent.resize(400, 300);
    auto *control = new QWidget(&parent);
    control->resize(100, 50);
    CentreWindow(control);
    EXPECT_EQ(control->pos(), QPoint(150, 125));
    EXPECT_EQ(control->size(), QSize(100, 50));

    QWidget window;
    window.resize(200, 100);
    CentreWindow(&window);
    const QRect screen = window.screen()->geometry();
    EXPECT_NEAR(window.x() - screen.left(), (screen.width() - 200) / 2.0, 0.51);
}

TEST(WindowHelpers, NotDoneYetBeepsThenShowsTheNotice)
{
    test::InstalledFakePrompts prompts;
    NotDoneYet();
    EXPECT_EQ(prompts.beeps, 1);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("Not done yet - Let me know if you REALLY want this in the next release"));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Unfinished feature"));
    EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Information);
    EXPECT_EQ(prompts.messages[0].buttons, PromptButtons::Ok);
}

TEST(BusyCursor, GuardsNestAndRestore)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        BusyCursor outer;
        {
            BusyCursor inner;
            ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace corvanel
