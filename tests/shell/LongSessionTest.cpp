// A long working session: the host opens, edits, saves and closes style sheets and pages many times
// over. Memory must level off: what one round leaves behind would add up over a day's work.

#include "common/FakePrompts.h"
#include "core/MemorySettingsStore.h"
#include "platform/ModalRunner.h"
#include "shell/DocumentWindowFactory.h"
#include "shell/frmHost.h"
#include "ui/frmEditor.h"
#include "ui/frmFile.h"
#include "ui/frmFileEditor.h"
#include "widgets/RichTextBox.h"
#include "widgets/StyleSheetList.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <cstdio>
#include <malloc.h>

using namespace corvanel;

namespace {

// The bytes the heap holds in use, and the resident set size from /proc/self/status.
struct Memory {
    qint64 heapBytes = 0;
    qint64 residentKb = 0;
};

Memory MeasureMemory()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    malloc_trim(0);
    Memory m;
    const struct mallinfo2 info = mallinfo2();
    m.heapBytes = qint64(info.uordblks + info.hblkhd);
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                m.residentKb = line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return m;
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

const QByteArray kSheet("<STYLE>\r\n<!--\r\nBODY { font-family: Arial; color: black; }\r\n"
                        "H1 { font-size: 18pt; color: navy; }\r\nP.note { font-style: italic; }\r\n-->\r\n"
                        "</STYLE>\r\n");
const QByteArray kPage(
    "<HTML><HEAD><TITLE>Page</TITLE>\r\n<STYLE>\r\n<!--\r\nP.intro { color: red; }\r\n-->\r\n"
    "</STYLE></HEAD>\r\n<BODY>\r\n<P class=\"intro\">Hello</P>\r\n</BODY></HTML>\r\n");

#if defined(__SANITIZE_ADDRESS__)
constexpr bool MemoryIsMeasurable = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool MemoryIsMeasurable = false;
#else
constexpr bool MemoryIsMeasurable = true;
#endif
#else
constexpr bool MemoryIsMeasurable = true;
#endif

TEST(LongSession, AThousandRoundsOfOpenEditSaveCloseLeaveMemoryLevel)
{
    if (!MemoryIsMeasurable)
        GTEST_SKIP() << "AddressSanitizer holds freed memory back, so the process's memory says nothing here";
    test::InstalledFakePrompts prompts;
    MemorySettingsStore store;
    StandardDocumentWindowFactory factory;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sheetPath = dir.filePath(QStringLiteral("site.css"));
    const QString pagePath = dir.filePath(QStringLiteral("page.html"));

    frmHost host(store, factory);
    host.show();

    // New entry in the style entry editor: a name and a definition, then OK.
    ScopedModalHandler editor([](QDialog &dialog) {
        if (auto *entry = qobject_cast<frmEditor *>(&dialog)) {
            entry->SetStyleName(QStringLiteral("H2"));
            entry->SetStyleText(QStringLiteral("{ color: blue; }"));
            dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        } else {
            dialog.reject();
        }
        return dialog.result();
    });

    const int rounds = 1000;
    int failures = 0;
    Memory afterFirstHundred;
    QElapsedTimer timer;
    timer.start();
    for (int round = 1; round <= rounds; ++round) {
        const bool sheet = round % 2 == 1;
        const QString path = sheet ? sheetPath : pagePath;
        if (!WriteFile(path, sheet ? kSheet : kPage)) {
            ++failures;
            break;
        }
        prompts.planOpen(path);
        host.OpenFile();
        DocumentWindow *document = host.ActiveDocument();
        if (!document) {
            ++failures;
            break;
        }
        if (auto *styles = dynamic_cast<frmFile *>(document)) {
            styles->NewStyle();
        } else if (auto *page = dynamic_cast<frmFileEditor *>(document)) {
            QTextCursor cursor = page->rchEditor->editor()->textCursor();
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(QStringLiteral("<P>more</P>\r\n"));
        }
        if (document->Saved())
            ++failures; // the edit did not take
        host.SaveActiveDocument();
        if (!document->Saved())
            ++failures;
        QMdiSubWindow *sub = host.SubWindowOf(document);
        if (!sub || !sub->close()) {
            ++failures;
            break;
        }
        // What the event loop does between the user's commands: posted events (repaints, layout
        // requests, the deferred deletion of the closed window) are handled.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        // The fake chooser's record of every request is the test's, not Corvanel's: it is not kept.
        prompts.openRequests.clear();
        prompts.saveRequests.clear();
        if (round == 100)
            afterFirstHundred = MeasureMemory();
    }
    const qint64 elapsed = timer.elapsed();
    const Memory atEnd = MeasureMemory();

    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(prompts.messages.empty()) << prompts.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(host.Documents().OpenDocuments().empty());
    // What the last rounds wrote is what they should have written.
    EXPECT_TRUE(QFile(sheetPath).open(QIODevice::ReadOnly));
    QFile saved(pagePath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().endsWith("<P>more</P>\r\n"));

    std::printf(
        "long session: %d rounds in %lld ms; heap in use %lld -> %lld bytes, resident %lld -> %lld kB\n",
        rounds, static_cast<long long>(elapsed), static_cast<long long>(afterFirstHundred.heapBytes),
        static_cast<long long>(atEnd.heapBytes), static_cast<long long>(afterFirstHundred.residentKb),
        static_cast<long long>(atEnd.residentKb));
    EXPECT_LE(atEnd.heapBytes, afterFirstHundred.heapBytes * 11 / 10);
    EXPECT_LE(atEnd.residentKb, afterFirstHundred.residentKb * 11 / 10);
    RecordProperty("milliseconds", int(elapsed));
    RecordProperty("heap_after_100", int(afterFirstHundred.heapBytes));
    RecordProperty("heap_after_1000", int(atEnd.heapBytes));
    RecordProperty("rss_kb_after_100", int(afterFirstHundred.residentKb));
    RecordProperty("rss_kb_after_1000", int(atEnd.residentKb));

    EXPECT_TRUE(host.close());
}

} // namespace
