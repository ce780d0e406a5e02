// The real program, killed while it holds unsaved work, and started again. Each run has a home and a
// data folder of its own in a temporary folder, so the user's data is never touched. The program is
// driven through CORVANEL_TEST_STEPS (see shell/TestSteps.h): keys typed into the document, the answer
// to "Recover unsaved work", File, Save and File, Exit.

#include "common/CoreTestSupport.h"
#include "document/RecoveryCopy.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>

using namespace corvanel;
using corvanel::test::readBytes;
using corvanel::test::writeBytes;

namespace {

const QByteArray SheetBytes = "<STYLE>\n<!--\nH1 { color: red }\n-->\n</STYLE>\n";

struct FoundCopy {
    QString session;
    QString path;
    RecoveryRead read;
};

struct CrashRecovery : ::testing::Test {
    CrashRecovery()
    {
        EXPECT_TRUE(writeBytes(sheet, SheetBytes));
        EXPECT_TRUE(writeBytes(other, SheetBytes));
    }
    ~CrashRecovery() override
    {
        for (auto &process : processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(10000);
            }
        }
    }

    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    // Corvanel's recovery folder in the data folder of the run.
    QString folder() const { return path("data/Corvanel/Corvanel/recovery"); }

    // Starts Corvanel with its own runtime folder (each its own hand-over socket, so that two run
    // side by side), the steps and the files.
    QProcess &start(const char *runtime, const QString &steps, const QStringList &files = {})
    {
        const QString runtimeFolder = path(runtime);
        QDir().mkpath(runtimeFolder);
        ::chmod(QFile::encodeName(runtimeFolder).constData(), 0700);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), path("home"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("home/.config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), path("home/.cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
        env.insert(QStringLiteral("CORVANEL_TEST_STEPS"), steps);
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(CORVANEL_BINARY_DIR "/corvanel"), files);
        EXPECT_TRUE(process->waitForStarted(10000));
        processes.push_back(std::move(process));
        return *processes.back();
    }

    static void killHard(QProcess &process)
    {
        process.kill(); // SIGKILL: nothing of the program runs any more
        EXPECT_TRUE(process.waitForFinished(10000));
    }

    static void expectNormalExit(QProcess &process)
    {
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    }

    // Whether the session is gone within the time (its copies go after the recovered ones are
    // written, so a moment after they appear).
    bool sessionGoes(const QString &session, int timeoutMs = 10000) const
    {
        QElapsedTimer timer;
        timer.start();
        while (sessions().contains(session)) {
            if (timer.elapsed() > timeoutMs)
                return false;
            QTest::qWait(10);
        }
        return true;
    }

    // The session folders of the recovery folder (one per Corvanel that has not ended normally).
    QStringList sessions() const
    {
        return QDir(folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    std::vector<FoundCopy> copies() const
    {
        std::vector<FoundCopy> found;
        for (const QString &session : sessions()) {
            const QDir sessionDir(QDir(folder()).filePath(session));
            for (const QString &name : sessionDir.entryList({ QStringLiteral("*.recovery") }, QDir::Files))
                found.push_back({ session, sessionDir.filePath(name),
                                  DecodeRecoveryCopy(readBytes(sessionDir.filePath(name))) });
        }
        return found;
    }

    // The copies whose text holds `typed`, outside the sessions `passedOver`, waited for up to `timeoutMs`.
    std::vector<FoundCopy> waitForCopies(const QString &typed, size_t count = 1, int timeoutMs = 20000,
                                         const QStringList &passedOver = {}) const
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            std::vector<FoundCopy> found;
            for (FoundCopy &copy : copies())
                if (copy.read.ok() && copy.read.copy.text.contains(typed)
                    && !passedOver.contains(copy.session))
                    found.push_back(std::move(copy));
            if (found.size() >= count || timer.elapsed() > timeoutMs)
                return found;
            QTest::qWait(25);
        }
    }

    // Waits until a Corvanel has taken its session in the recovery folder (its start is over).
    bool waitForSession(size_t count = 1) const
    {
        QElapsedTimer timer;
        timer.start();
        while (size_t(QDir(folder()).entryList({ QStringLiteral("*.lock") }, QDir::Files).size()) < count) {
            if (timer.elapsed() > 30000)
                return false;
            QTest::qWait(10);
        }
        return true;
    }

    QTemporaryDir dir;
    QString sheet = path("site.css");
    QString other = path("other.css");
    std::vector<std::unique_ptr<QProcess>> processes;
};

TEST_F(CrashRecovery, AKilledCorvanelLeavesAPrivateCopyThatTheNextStartRecovers)
{
    QProcess &first = start("run1", QStringLiteral("type:H2 { color: blue }"), { sheet });
    ASSERT_TRUE(waitForSession());
    // The copy follows the last key within 5 seconds (the keys are typed a moment after the start).
    std::vector<FoundCopy> found = waitForCopies(QStringLiteral("H2 { color: blue }"), 1, 5000);
    ASSERT_EQ(found.size(), 1u);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(found[0].path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(found[0].read.copy.fileName, sheet);
    EXPECT_EQ(found[0].read.copy.kind, RecoveryKind::StyleSheet);
    killHard(first);
    const QString crashed = found[0].session;
    ASSERT_EQ(copies().size(), 1u); // still there after the kill
    EXPECT_EQ(readBytes(sheet), SheetBytes);

    // The next start offers it; Recover opens it as an unsaved document, which keeps its own copy.
    QProcess &second = start("run2", QStringLiteral("recovery:recover"));
    found = waitForCopies(QStringLiteral("H2 { color: blue }"), 1, 20000, { crashed });
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].read.copy.fileName, sheet);
    EXPECT_TRUE(sessionGoes(crashed)); // the recovered copy went with its session
    EXPECT_EQ(readBytes(sheet), SheetBytes); // the file on disk is as it was
    killHard(second);
}

TEST_F(CrashRecovery, DiscardRemovesTheCopiesAndSaveAndANormalExitLeaveNoneBehind)
{
    QProcess &first = start("run1", QStringLiteral("type:/* lost */"), { sheet });
    ASSERT_EQ(waitForCopies(QStringLiteral("/* lost */")).size(), 1u);
    killHard(first);

    QProcess &second = start("run2", QStringLiteral("recovery:discard\nwait:200\nexit"));
    expectNormalExit(second);
    EXPECT_TRUE(copies().empty());
    EXPECT_TRUE(sessions().isEmpty());
    EXPECT_EQ(readBytes(sheet), SheetBytes);

    // Typed, copied, saved: the copy goes with the save, and the session with the exit.
    const QString page = path("page.html");
    ASSERT_TRUE(writeBytes(page, "<p>page</p>\n"));
    QProcess &third = start("run3", QStringLiteral("type:<!-- kept -->\nwait:4000\nsave\nwait:500\nexit"),
                            { page });
    ASSERT_EQ(waitForCopies(QStringLiteral("<!-- kept -->")).size(), 1u);
    expectNormalExit(third);
    EXPECT_TRUE(copies().empty());
    EXPECT_TRUE(sessions().isEmpty());
    EXPECT_TRUE(QDir(folder()).entryList({ QStringLiteral("*.lock") }, QDir::Files).isEmpty());
    EXPECT_EQ(readBytes(page), QByteArray("<!-- kept --><p>page</p>\n"));
}

TEST_F(CrashRecovery, TwoRunningCorvanelsKeepTheirOwnCopies)
{
    QProcess &a = start("runA", QStringLiteral("type:/* from A */"), { sheet });
    ASSERT_TRUE(waitForSession(1));
    QProcess &b = start("runB", QStringLiteral("type:/* from B */"), { other });
    ASSERT_TRUE(waitForSession(2));
    const std::vector<FoundCopy> fromA = waitForCopies(QStringLiteral("/* from A */"));
    const std::vector<FoundCopy> fromB = waitForCopies(QStringLiteral("/* from B */"));
    ASSERT_EQ(fromA.size(), 1u);
    ASSERT_EQ(fromB.size(), 1u);
    EXPECT_NE(fromA[0].session, fromB[0].session);
    EXPECT_EQ(fromA[0].read.copy.fileName, sheet);
    EXPECT_EQ(fromB[0].read.copy.fileName, other);
    // B started while A ran: it took none of A's copies.
    QTest::qWait(300);
    EXPECT_EQ(copies().size(), 2u);
    killHard(a);
    killHard(b);

    QProcess &c = start("runC", QStringLiteral("recovery:recover"));
    const std::vector<FoundCopy> recovered = waitForCopies(QStringLiteral("/* from "), 2, 20000,
                                                           { fromA[0].session, fromB[0].session });
    ASSERT_EQ(recovered.size(), 2u);
    EXPECT_EQ(recovered[0].session, recovered[1].session); // both now C's
    EXPECT_TRUE(sessionGoes(fromA[0].session));
    EXPECT_TRUE(sessionGoes(fromB[0].session));
    EXPECT_EQ(sessions().size(), 1);
    killHard(c);
}

TEST_F(CrashRecovery, ADamagedCopyStaysAndTheOthersAreStillRecovered)
{
    RecoveryCopy good;
    good.kind = RecoveryKind::StyleSheet;
    good.fileName = other;
    good.caption = QStringLiteral("other.css");
    good.text = QStringLiteral("<STYLE>\n<!--\nP { margin: 0 }\n-->\n</STYLE>\n");
    good.time = QDateTime::currentDateTimeUtc();
    const QString left = QDir(folder()).filePath(QStringLiteral("31337-00c0ffee"));
    ASSERT_TRUE(QDir().mkpath(left));
    ASSERT_TRUE(writeBytes(left + QStringLiteral("/1.recovery"), EncodeRecoveryCopy(good)));
    QByteArray damaged = EncodeRecoveryCopy(good);
    damaged[damaged.size() - 4] = '#';
    ASSERT_TRUE(writeBytes(left + QStringLiteral("/2.recovery"), damaged));

    QProcess &process = start("run1", QStringLiteral("recovery:recover"));
    const std::vector<FoundCopy> recovered = waitForCopies(QStringLiteral("P { margin: 0 }"), 1, 20000,
                                                           { QStringLiteral("31337-00c0ffee") });
    ASSERT_EQ(recovered.size(), 1u);
    killHard(process);
    // Nothing was deleted without the user's word.
    EXPECT_EQ(readBytes(left + QStringLiteral("/2.recovery")), damaged);
    EXPECT_FALSE(QFileInfo::exists(left + QStringLiteral("/1.recovery")));
    EXPECT_EQ(readBytes(other), SheetBytes);
}

} // namespace
