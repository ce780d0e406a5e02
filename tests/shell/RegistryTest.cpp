/*
 * Checks how registry values are read, how the system information viewer is found and started, and
 * which viewer the Linux registry records. The reading and starting tests fill an in-memory
 * registry, which also counts open keys so that a key left open shows up. No program is run: the
 * start function handed to StartSysInfo only notes the path and returns the result the test chose.
 * Messages to the user are caught by the fake prompts.
 */
#include "core/Registry.h"
#include "common/FakePrompts.h"
#include "shell/LinuxRegistry.h"
#include "shell/SysInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvanel;

namespace {

const QString Key = QStringLiteral("SOFTWARE\\Corvanel\\Test");

TEST(GetKeyValue, ReadsTextAndNumberValues)
{
    MemoryRegistry registry;
    registry.setText(RegistryRoot::LocalMachine, Key, QStringLiteral("Text"),
                     QStringLiteral("C:\\Tools") + QChar(0));
    registry.setText(RegistryRoot::LocalMachine, Key, QStringLiteral("Bare"), QStringLiteral("no null"));
    // The largest 32-bit number; read as signed it would come out as -1.
    registry.setNumber(RegistryRoot::LocalMachine, Key, QStringLiteral("Number"), 4294967295u);

    const struct {
        const char *value;
        const char *expected;
    } cases[] = {
        { "Text", "C:\\Tools" }, // the final null character is dropped
        { "Bare", "no null" },
        { "Number", "4294967295" }, // a 32-bit number as unsigned decimal text
        { "TEXT", "C:\\Tools" }, // value names without regard to case
    };
    for (const auto &c : cases) {
        // Starts with other text, so a read that reports success without setting the value is
        // caught.
        QString value = QStringLiteral("old");
        EXPECT_TRUE(GetKeyValue(registry, RegistryRoot::LocalMachine, Key, QLatin1String(c.value), value))
            << c.value;
        EXPECT_EQ(value, QLatin1String(c.expected)) << c.value;
    }
    EXPECT_EQ(registry.openKeyCount(), 0);
}

// A missing key, a missing value and the same key under another root all fail alike. The value is
// emptied each time, so a caller cannot go on with old text by mistake.
TEST(GetKeyValue, FailuresEmptyTheValueAndCloseTheKey)
{
    MemoryRegistry registry;
    registry.setText(RegistryRoot::LocalMachine, Key, QStringLiteral("Text"), QStringLiteral("x"));

    QString value = QStringLiteral("old");
    EXPECT_FALSE(GetKeyValue(registry, RegistryRoot::LocalMachine, QStringLiteral("SOFTWARE\\Missing"),
                             QStringLiteral("Text"), value));
    EXPECT_TRUE(value.isEmpty());

    value = QStringLiteral("old");
    EXPECT_FALSE(GetKeyValue(registry, RegistryRoot::LocalMachine, Key, QStringLiteral("Missing"), value));
    EXPECT_TRUE(value.isEmpty());

    value = QStringLiteral("old");
    EXPECT_FALSE(GetKeyValue(registry, RegistryRoot::CurrentUser, Key, QStringLiteral("Text"), value));
    EXPECT_TRUE(value.isEmpty());
    EXPECT_EQ(registry.openKeyCount(), 0);
}

// Unlike a failure, a value that is neither text nor number returns true and does not touch the
// variable, so a caller must give it a sensible content beforehand.
TEST(GetKeyValue, OtherTypesSucceedAndLeaveTheValueAsItWas)
{
    MemoryRegistry registry;
    registry.setValue(RegistryRoot::LocalMachine, Key, QStringLiteral("Blob"),
                      RegistryData { RegistryBinary, QVariant(QByteArray("\x01\x02", 2)) });
    QString value = QStringLiteral("old");
    EXPECT_TRUE(GetKeyValue(registry, RegistryRoot::LocalMachine, Key, QStringLiteral("Blob"), value));
    EXPECT_EQ(value, QStringLiteral("old"));
}

// The list of started paths grows over several runs, and startWorks is read at the moment of the
// start, so a test can change it between runs.
struct SysInfoFixture : ::testing::Test {
    test::InstalledFakePrompts prompts;
    MemoryRegistry registry;
    QStringList started;
    bool startWorks = true;

    void run()
    {
        SysInfo::StartSysInfo(registry, [this](const QString &path) {
            started << path;
            return startWorks;
        });
    }
    // Requires exactly one message, so tests that run twice clear the list in between.
    bool toldUnavailable() const
    {
        return prompts.messages.size() == 1 && prompts.messages[0].text == SysInfo::UnavailableMessage()
            && prompts.messages[0].title == QStringLiteral("Corvanel")
            && prompts.messages[0].icon == PromptIcon::None
            && prompts.messages[0].buttons == PromptButtons::Ok;
    }
};

// The recorded path ends with a null character, which must be gone before the path reaches the
// start function.
TEST_F(SysInfoFixture, StartsTheRecordedViewer)
{
    registry.setText(RegistryRoot::LocalMachine, SysInfo::ViewerKey(), SysInfo::ViewerValue(),
                     QStringLiteral("/usr/bin/hardinfo") + QChar(0));
    run();
    EXPECT_EQ(started, QStringList { QStringLiteral("/usr/bin/hardinfo") });
    EXPECT_TRUE(prompts.messages.empty());
}

// With no viewer recorded, the search goes on to the tools folder and joins its path with the
// program's name. The viewer is started only if that file exists.
TEST_F(SysInfoFixture, StartsTheViewerOfTheToolsFolderWhenItIsThere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    registry.setText(RegistryRoot::LocalMachine, SysInfo::ToolsKey(), SysInfo::ToolsValue(), dir.path());
    run();
    EXPECT_TRUE(started.isEmpty()); // no MSINFO32.EXE in the folder yet
    EXPECT_TRUE(toldUnavailable());

    prompts.messages.clear();
    // An empty file will do, since the start function never runs it.
    QFile viewer(QDir(dir.path()).filePath(QStringLiteral("MSINFO32.EXE")));
    ASSERT_TRUE(viewer.open(QIODevice::WriteOnly));
    viewer.close();
    run();
    EXPECT_EQ(started, QStringList { QDir::toNativeSeparators(viewer.fileName()) });
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(SysInfoFixture, NothingRecordedOrAFailedStartTellsTheUser)
{
    run();
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(toldUnavailable());

    prompts.messages.clear();
    // The recorded path goes to the start function without a check that the file exists, so one
    // start is noted and its failure leads to the message.
    registry.setText(RegistryRoot::LocalMachine, SysInfo::ViewerKey(), SysInfo::ViewerValue(),
                     QStringLiteral("/nowhere"));
    startWorks = false;
    run();
    EXPECT_EQ(started.size(), 1);
    EXPECT_TRUE(toldUnavailable());
}

// Both programs are present and kinfocenter must win. It is made second and also comes second by
// name, so only the registry's own order of preference can explain the result.
TEST(LinuxRegistry, RecordsTheFirstViewerFoundInOrder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(LinuxRegistry::FindSysInfoViewer({ dir.path() }).isEmpty());

    for (const char *name : { "gnome-system-monitor", "kinfocenter" }) {
        QFile program(QDir(dir.path()).filePath(QLatin1String(name)));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.close();
        // A newly made file is not executable, so the permission is added to make it pass for a
        // program.
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    LinuxRegistry registry({ dir.path() });
    QString path;
    ASSERT_TRUE(GetKeyValue(registry, RegistryRoot::LocalMachine, SysInfo::ViewerKey(),
                            SysInfo::ViewerValue(), path));
    EXPECT_EQ(path, QDir(dir.path()).filePath(QStringLiteral("kinfocenter")));
}

} // namespace
