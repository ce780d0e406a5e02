// Inputs found by fuzzing the text helpers and the style sheet reader and writer, kept as tests.

#include "common/CoreTestSupport.h"
#include "common/FakePrompts.h"
#include "core/TextHelpers.h"
#include "css/DefinitionFormatter.h"
#include "css/clsStyleFile.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace corvanel;
using corvanel::test::S;

namespace {

// Composes a definition the way the definition composer does for one whose declarations it does
// not recognise: to nothing. Every other definition is written as it stands.
DefinitionFormatter NothingRecognised()
{
    return DefinitionFormatter::Rewriting([](const QString &definition) {
        return definition == QLatin1String("{ }") ? QString() : definition;
    });
}

} // namespace

// A NUL character is found only where the text holds one, never in the terminator past its end.
TEST(TextHelpersFuzzRegression, InStrRevFindsNothingPastTheEnd)
{
    const QString nul(1, QChar(0));
    EXPECT_EQ(InStrRev(S(".' "), nul), 0);
    EXPECT_EQ(InStrRev(S("a") + nul + S("b"), nul), 2);
    EXPECT_EQ(InStrRev(S("ab"), S("abc")), 0);
    EXPECT_EQ(InStrRev(S("abab"), S("ab")), 3);
}

// An entry whose definition composes to nothing was written as its name alone; reading the written
// style sheet again then took that name, with the line breaks after it, as the start of the next
// entry's name, so saving and reopening turned "P" into "H1\r\n\r\n\r\n\tP". It is written with
// empty braces now.
TEST(StyleFileFuzzRegression, EntryWithNothingToWriteKeepsTheNextNameWhole)
{
    test::InstalledFakePrompts prompts;
    const DefinitionFormatter formatter = NothingRecognised();
    clsStyleFile file;
    file.SetFormatter(formatter);
    file.AcceptStyleEntries(S("<STYLE>\r\n<!--\r\nH1 { }\r\nP { color: red; }\r\n-->\r\n</STYLE>"));
    ASSERT_EQ(file.m_Styles.Count(), 2);

    clsStyleFile reopened;
    reopened.SetFormatter(formatter);
    reopened.AcceptStyleEntries(file.StyleDefs());
    QStringList names;
    for (const colStyles::Entry &entry : reopened.m_Styles)
        names << entry->StyleName();
    EXPECT_TRUE(names.contains(S("P"))) << names.join(S(" | ")).toStdString();
    EXPECT_EQ(reopened.m_Styles.Item(S("P")) ? reopened.m_Styles.Item(S("P"))->StyleText() : QString(),
              S("{ color: red; }"));
}

// "<STYLE" counted inside any longer tag name, so a page whose first tag of the kind was "<style0"
// or "<STYLESHEET" had that tag taken for the STYLE block's header; only the whole name counts now.
TEST(StyleFileFuzzRegression, OnlyAWholeStyleTagStartsTheBlock)
{
    struct Case {
        const char *text;
        const char *header;
        qsizetype entries;
        bool asked;
    };
    const Case cases[] = {
        { "<style0 a=b>\r\n<STYLE title=x>\r\nH1 { c }\r\n</STYLE>", "<STYLE title=x>", 1, false },
        { "<STYLESHEET>\r\n<style>P { c }</style>", "<style>", 1, false },
        { "<style:x>H1 { c }</style:x>", "<STYLE>", 1, true }, // asked, answered Yes: wrapped
        { "<STYLE>\r\nH1 { c }\r\n</STYLE>", "<STYLE>", 1, false },
    };
    for (const Case &c : cases) {
        test::InstalledFakePrompts prompts;
        clsStyleFile file;
        file.AcceptStyleEntries(QString::fromUtf8(c.text));
        SCOPED_TRACE(c.text);
        EXPECT_EQ(file.Header(), QString::fromUtf8(c.header));
        EXPECT_EQ(file.m_Styles.Count(), c.entries);
        EXPECT_EQ(!prompts.messages.empty(), c.asked);
    }
}
