#include "core/PreviewPageChoices.h"
#include "common/CoreTestSupport.h"
#include "core/MemorySettingsStore.h"
#include "core/SettingKeys.h"
#include "core/colSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvanel;
using corvanel::test::S;

namespace {

TEST(PreviewPageChoices, EachSheetKeepsItsOwnPageUntilItIsForgotten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString a = dir.filePath(S("a.css"));
    const QString b = dir.filePath(S("b \"quoted\".css"));
    for (const QString &path : { a, b }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    MemorySettingsStore store;
    colSettings settings(store);

    EXPECT_EQ(PreviewPageChoices::PageFor(settings, a), QString());
    PreviewPageChoices::SetPageFor(settings, a, S("/site/index.html"));
    PreviewPageChoices::SetPageFor(settings, b, S("/site/b.html"));
    EXPECT_EQ(PreviewPageChoices::PageFor(settings, a), S("/site/index.html"));
    EXPECT_EQ(PreviewPageChoices::PageFor(settings, b), S("/site/b.html"));

    PreviewPageChoices::SetPageFor(settings, a, QString());
    EXPECT_EQ(PreviewPageChoices::PageFor(settings, a), QString());
    EXPECT_EQ(PreviewPageChoices::PageFor(settings, b), S("/site/b.html"));

    // A sheet never saved has nothing to be kept by.
    PreviewPageChoices::SetPageFor(settings, QString(), S("/site/x.html"));
    EXPECT_EQ(PreviewPageChoices::PageFor(settings, QString()), QString());
}

TEST(PreviewPageChoices, ADamagedValueOrAGoneSheetHoldsNoChoice)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString kept = dir.filePath(S("kept.css"));
    {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    MemorySettingsStore store;
    colSettings settings(store);
    for (const char *damaged : { "not json", "[1, 2]", "{\"x.css\": 3}" }) {
        settings.Add(SettingKeys::PreviewPages, S(damaged));
        EXPECT_EQ(PreviewPageChoices::PageFor(settings, S("x.css")), QString()) << damaged;
    }
    // The choice of a sheet gone from disk goes when another is set.
    settings.Add(SettingKeys::PreviewPages, S("{\"/no/such/gone.css\": \"/p.html\"}"));
    PreviewPageChoices::SetPageFor(settings, kept, S("/q.html"));
    EXPECT_EQ(PreviewPageChoices::PageFor(settings, S("/no/such/gone.css")), QString());
    EXPECT_EQ(PreviewPageChoices::PageFor(settings, kept), S("/q.html"));
}

} // namespace
