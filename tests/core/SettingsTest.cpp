#include "common/CoreTestSupport.h"
#include "core/MemorySettingsStore.h"
#include "core/QtSettingsStore.h"
#include "core/SettingKeys.h"
#include "core/colSettings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace corvanel;
using corvanel::test::S;

namespace {

const QString kApp = QStringLiteral("Corvanel");
const QString kSection = QStringLiteral("Settings");

} // namespace

TEST(Settings, EmptyStoreGivesTheDefaultsAndReleaseWritesThem)
{
    MemorySettingsStore store;
    {
        colSettings settings(store);
        EXPECT_EQ(settings.Count(), 5);
        EXPECT_EQ(settings.Item(SettingKeys::CssFileFormatStyle), S("1"));
        EXPECT_EQ(settings.Item(SettingKeys::CssFileExtension), S(".css"));
        EXPECT_EQ(settings.Item(SettingKeys::WebFileExtension), S(".html"));
        EXPECT_EQ(settings.Item(SettingKeys::UseHiddenStyleEntry), S("-1"));
        EXPECT_EQ(settings.Item(SettingKeys::NewSheetAsStyleBlock), S("0"));
        EXPECT_TRUE(store.writes().empty());
    }
    const auto &writes = store.writes();
    ASSERT_EQ(writes.size(), 5u);
    const char *keys[] = { "CSS file format style", "CSS file extension", "WEB file extension",
                           "Use Hidden Style entry", "New style sheet as STYLE block" };
    const char *values[] = { "1", ".css", ".html", "-1", "0" };
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(writes[i].app, kApp);
        EXPECT_EQ(writes[i].section, kSection);
        EXPECT_EQ(writes[i].key, S(keys[i]));
        EXPECT_EQ(writes[i].value, S(values[i]));
    }
}

TEST(Settings, StoredValuesAreTakenUnchanged)
{
    MemorySettingsStore store;
    store.preset(kApp, kSection, S("CSS file format style"), S("7"));
    store.preset(kApp, kSection, S("Use Hidden Style entry"), S("0"));
    store.preset(S("Other"), kSection, S("CSS file extension"), S(".txt"));
    colSettings settings(store);
    EXPECT_EQ(settings.Item(S("CSS file format style")), S("7"));
    EXPECT_EQ(settings.Item(S("Use Hidden Style entry")), S("0"));
    EXPECT_EQ(settings.Item(S("CSS file extension")), S(".css"));
}

TEST(Settings, ChangesStayInMemoryUntilRelease)
{
    MemorySettingsStore store;
    auto settings = std::make_unique<colSettings>(store);

    settings->Add(S("CSS file extension"), S(".txt"));
    EXPECT_EQ(settings->Count(), 5);
    EXPECT_EQ(settings->Item(S("CSS file extension")), S(".txt"));
    EXPECT_EQ(settings->Item(S("css FILE extension")), S(".txt"));
    EXPECT_EQ(settings->Items().at(1).Name(), S("CSS file extension"));

    // The writing form of Item compares exactly; with another letter case nothing happens.
    settings->Item(S("web file extension"), S(".htm"));
    EXPECT_EQ(settings->Item(S("WEB file extension")), S(".html"));
    settings->Item(S("WEB file extension"), S(".htm"));
    EXPECT_EQ(settings->Item(S("WEB file extension")), S(".htm"));

    settings->Add(S("Extra"), S("x"));
    EXPECT_EQ(settings->Count(), 6);
    settings->Remove(S("extra"));
    settings->Remove(S("not there"));
    EXPECT_EQ(settings->Count(), 5);
    EXPECT_EQ(settings->Item(S("Extra")), QString());

    EXPECT_TRUE(store.writes().empty());
    EXPECT_FALSE(store.contains(kApp, kSection, S("CSS file extension")));
    settings.reset();
    EXPECT_EQ(store.read(kApp, kSection, S("CSS file extension"), QString()), S(".txt"));
    EXPECT_EQ(store.read(kApp, kSection, S("WEB file extension"), QString()), S(".htm"));
    EXPECT_EQ(store.writes().size(), 5u);

    // A new collection reads what the last one stored.
    colSettings again(store);
    EXPECT_EQ(again.Item(S("CSS file extension")), S(".txt"));
}

TEST(Settings, ClearEmptiesMemoryOnly)
{
    MemorySettingsStore store;
    {
        colSettings settings(store);
        settings.Clear();
        EXPECT_EQ(settings.Count(), 0);
        EXPECT_EQ(settings.Item(S("CSS file extension")), QString());
    }
    EXPECT_TRUE(store.writes().empty());
}

TEST(Settings, QtStoreKeepsValuesUnderTheApplicationAndSection)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    {
        QtSettingsStore store;
        EXPECT_EQ(store.read(kApp, kSection, S("CSS file extension"), S(".css")), S(".css"));
        {
            colSettings settings(store);
            settings.Add(S("CSS file extension"), S(".sty"));
        }
        EXPECT_EQ(store.read(kApp, kSection, S("CSS file extension"), S(".css")), S(".sty"));
        colSettings again(store);
        EXPECT_EQ(again.Item(S("Use Hidden Style entry")), S("-1"));
    }
    QSettings raw(QStringLiteral("Corvanel"), QStringLiteral("Corvanel"));
    EXPECT_TRUE(raw.fileName().startsWith(dir.path())) << raw.fileName().toStdString();
    EXPECT_EQ(raw.value(QStringLiteral("Settings/CSS file extension")).toString(), S(".sty"));
    EXPECT_EQ(raw.value(QStringLiteral("Settings/CSS file format style")).toString(), S("1"));
}

TEST(Settings, QtStoreInAnIniFile)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("corvanel.ini"));
    QtSettingsStore store(ini);
    store.write(kApp, kSection, S("WEB file extension"), S(".htm"));
    EXPECT_EQ(QtSettingsStore(ini).read(kApp, kSection, S("WEB file extension"), S(".html")), S(".htm"));
    EXPECT_TRUE(QFile::exists(ini));
}
