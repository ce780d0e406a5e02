#include "common/CoreTestSupport.h"
#include "common/FakePrompts.h"
#include "core/MemorySettingsStore.h"
#include "core/SettingKeys.h"
#include "core/colSettings.h"
#include "css/DefinitionFormatter.h"
#include "css/clsStyleFile.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace corvanel;
using corvanel::test::dataPath;
using corvanel::test::readBytes;
using corvanel::test::S;
using corvanel::test::writeBytes;

namespace {

// Stands in for the definition parser and composer: it writes each definition through a table of
// planned results (the text itself when not planned), and counts the definitions it wrote.
class FakeFormatter {
public:
    QMap<QString, QString> composed;
    int initalised = 0;

    DefinitionFormatter formatter()
    {
        return DefinitionFormatter::Rewriting([this](const QString &definition) {
            ++initalised;
            return composed.value(definition, definition);
        });
    }
};

const QString kHeader = QStringLiteral("<STYLE type=\"text/css\">");

} // namespace

class StyleFileWrite : public ::testing::Test {
protected:
    void SetUp() override { file.SetFormatter(formatter.formatter()); }

    void useSettings(const char *hidden)
    {
        settings = std::make_unique<colSettings>(store);
        settings->Add(SettingKeys::UseHiddenStyleEntry, S(hidden));
        file.SetSettings(settings.get());
    }

    test::InstalledFakePrompts prompts;
    FakeFormatter formatter;
    MemorySettingsStore store;
    std::unique_ptr<colSettings> settings;
    clsStyleFile file;
};

TEST_F(StyleFileWrite, EmptyStyleSheetWithAndWithoutThePlaceholder)
{
    useSettings("0");
    EXPECT_EQ(file.StyleDefs(), kHeader + S("\r\n<!--\r\n-->\r\n</style>\r\n"));

    const QString withPlaceholder = kHeader
        + S("\r\n<!--\r\n\t.StyleSheetHiddenPlaceHolder { display: none; }\r\n\r\n-->\r\n</style>\r\n");
    settings->Add(SettingKeys::UseHiddenStyleEntry, S("-1"));
    EXPECT_EQ(file.StyleDefs(), withPlaceholder);
    // Only "-1" exactly means yes.
    settings->Add(SettingKeys::UseHiddenStyleEntry, S("1"));
    EXPECT_EQ(file.StyleDefs(), kHeader + S("\r\n<!--\r\n-->\r\n</style>\r\n"));
    // Without settings the default holds.
    file.SetSettings(nullptr);
    EXPECT_EQ(file.StyleDefs(), withPlaceholder);
}

TEST_F(StyleFileWrite, EntriesAreComposedOneByOne)
{
    useSettings("0");
    file.SetHeader(S("<STYLE title=\"T\">"));
    file.m_Styles.Add(S("BODY"), S("{color:red}"), S("main"));
    file.m_Styles.Add(S("H1"), S("{x}"));
    file.m_Styles.Add(S("EM"), S("{y}"), S("/* x */"));
    file.m_Styles.Add(S("I"), S("{unknown}"), S("lost"));
    file.m_Styles.Add(S("B"), S("{unknown}"));
    formatter.composed.insert(S("{color:red}"), S("{\r\n\tcolor: red;\r\n}"));
    formatter.composed.insert(S("{y}"), S("font: bold; }"));
    formatter.composed.insert(S("{unknown}"), QString());

    EXPECT_EQ(file.StyleDefs(),
              S("<STYLE title=\"T\">\r\n<!--\r\n"
                "\tBODY\r\n\t{\r\n\tcolor: red;\r\n}/* main */\r\n\r\n"
                // An entry without comment: nothing between D and the line breaks.
                "\tH1\r\n\t{x}\r\n\r\n"
                // D not beginning with "{" has no TAB before it.
                "\tEM\r\nfont: bold; }/* x */\r\n\r\n"
                // An empty D is written as empty braces, so that reading the
                // text again keeps the next name whole.
                "\tI\r\n\t{ }/* lost */\r\n\r\n"
                "\tB\r\n\t{ }\r\n\r\n"
                "-->\r\n</style>\r\n"));
    EXPECT_EQ(formatter.initalised, 5);
    // Writing does not change the entries.
    EXPECT_EQ(file.m_Styles.Item(1)->StyleText(), S("{color:red}"));
}

TEST_F(StyleFileWrite, WithoutFormatterTheDefinitionsStandAsTheyAre)
{
    useSettings("0");
    file.SetFormatter(std::nullopt);
    file.m_Styles.Add(S("P"), S("{ margin: 0 }"), S("c"));
    EXPECT_EQ(file.StyleDefs(),
              kHeader + S("\r\n<!--\r\n\tP\r\n\t{ margin: 0 }/* c */\r\n\r\n-->\r\n</style>\r\n"));
}

TEST_F(StyleFileWrite, WrittenTextReadsBackToTheSameEntries)
{
    useSettings("-1");
    file.m_Styles.Add(S("BODY"), S("{ a }"), S("/* one */"));
    file.m_Styles.Add(S("a:link"), S("{ b }"));
    file.m_Styles.Add(S("H1, H2"), S("{ c }"), S("two\r\nlines"));

    clsStyleFile again;
    again.AcceptStyleEntries(file.StyleDefs());
    ASSERT_EQ(again.m_Styles.Count(), 3);
    for (qsizetype i = 1; i <= 3; ++i) {
        EXPECT_EQ(again.m_Styles.Item(i)->StyleName(), file.m_Styles.Item(i)->StyleName());
        EXPECT_EQ(again.m_Styles.Item(i)->StyleText(), file.m_Styles.Item(i)->StyleText());
        EXPECT_EQ(again.m_Styles.Item(i)->Comment(), file.m_Styles.Item(i)->Comment());
    }
    EXPECT_EQ(again.Header(), kHeader);
    EXPECT_EQ(again.StyleDefs(), file.StyleDefs());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(StyleFileWrite, EntriesKeptAsReadAreWrittenUnchanged)
{
    useSettings("-1");
    const QString rules = S("@charset \"UTF-8\";/*! licence */\r\n@import url(\"a;b.css\");\r\n"
                            "H1 { a }\r\n@media (min-width: 576px) {\r\n  .b { c: d }\r\n}/* m */\r\n");
    file.AcceptStyleEntries(S("<STYLE type=\"text/css\">\r\n<!--\r\n") + rules + S("-->\r\n</style>"));
    formatter.composed.insert(S("{ a }"), S("{ composed }"));

    const QString expected = kHeader
        + S("\r\n<!--\r\n"
            "\t@charset \"UTF-8\";/*! licence */\r\n\r\n"
            "\t@import url(\"a;b.css\");\r\n\r\n"
            // The placeholder is a rule: it follows the leading statements.
            "\t.StyleSheetHiddenPlaceHolder { display: none; }\r\n\r\n"
            "\tH1\r\n\t{ composed }\r\n\r\n"
            // Never passed through the formatter.
            "\t@media (min-width: 576px)\r\n\t{\r\n  .b { c: d }\r\n}/* m */\r\n\r\n"
            "-->\r\n</style>\r\n");
    EXPECT_EQ(file.StyleDefs(), expected);
    EXPECT_EQ(formatter.initalised, 1);

    // Read again, the text gives the same entries and the same text.
    clsStyleFile again;
    again.SetFormatter(formatter.formatter());
    again.SetSettings(settings.get());
    again.AcceptStyleEntries(expected);
    ASSERT_EQ(again.m_Styles.Count(), 4);
    for (qsizetype i = 1; i <= 4; ++i) {
        const colStyles::Entry a = file.m_Styles.Item(i);
        const colStyles::Entry b = again.m_Styles.Item(i);
        EXPECT_EQ(b->StyleName(), a->StyleName());
        EXPECT_EQ(b->Comment(), a->Comment());
        EXPECT_EQ(b->IsStatement(), a->IsStatement());
        EXPECT_EQ(b->HoldsNestedRules(), a->HoldsNestedRules());
        if (i != 3) {
            EXPECT_EQ(b->StyleText(), a->StyleText());
        }
    }
    EXPECT_EQ(again.StyleDefs(), QString(expected).replace(S("{ a }"), S("{ composed }")));
    EXPECT_TRUE(prompts.messages.empty());

    // With only statements, the placeholder comes after them.
    file.m_Styles.Remove(4);
    file.m_Styles.Remove(3);
    EXPECT_TRUE(file.StyleDefs().endsWith(S("@import url(\"a;b.css\");\r\n\r\n"
                                            "\t.StyleSheetHiddenPlaceHolder { display: none; }\r\n\r\n"
                                            "-->\r\n</style>\r\n")));
}

class StyleFileSave : public StyleFileWrite {
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir;
};

TEST_F(StyleFileSave, WritesTheTextAndOneMoreLineBreak)
{
    useSettings("-1");
    file.m_Styles.Add(S("P"), S("{ a }"));
    const QString target = path("new.css");
    ASSERT_FALSE(file.Save(target).failed());
    EXPECT_EQ(file.FileName(), target);
    EXPECT_EQ(readBytes(target), (file.StyleDefs() + S("\r\n")).toUtf8());
    EXPECT_TRUE(readBytes(target).endsWith("</style>\r\n\r\n"));

    // An empty path saves to FileName, replacing the file whole.
    file.m_Styles.Clear();
    ASSERT_FALSE(file.Save().failed());
    EXPECT_EQ(readBytes(target), (file.StyleDefs() + S("\r\n")).toUtf8());
}

TEST_F(StyleFileSave, WithoutAnyPathNothingIsWritten)
{
    const IoError error = file.Save();
    EXPECT_FALSE(error.failed());
    EXPECT_EQ(file.FileName(), QString());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(StyleFileSave, KeepsTheEncodingTheFileWasReadIn)
{
    useSettings("0");
    const QString target = path("accents.css");
    ASSERT_TRUE(QFile::copy(dataPath("core/accents_windows1252.css"), target));
    ASSERT_FALSE(file.LoadFile(target).failed());
    ASSERT_EQ(file.Encoding(), TextEncoding::Windows1252);
    ASSERT_FALSE(file.Save().failed());
    const QByteArray saved = readBytes(target);
    EXPECT_TRUE(saved.contains("P.na\xEFve")) << saved.constData();
    EXPECT_TRUE(saved.contains("/* d\xE9j\xE0 vu \x80 */"));
    EXPECT_EQ(saved, EncodeText(file.StyleDefs() + S("\r\n"), TextEncoding::Windows1252));

    // A text that Windows-1252 cannot hold is written as UTF-8, and the file is UTF-8 from then on.
    file.m_Styles.Item(1)->SetComment(S("Ω"));
    ASSERT_FALSE(file.Save().failed());
    EXPECT_EQ(readBytes(target), (file.StyleDefs() + S("\r\n")).toUtf8());
    EXPECT_EQ(file.Encoding(), TextEncoding::Utf8);

    clsStyleFile again;
    ASSERT_FALSE(again.LoadFile(target).failed());
    EXPECT_EQ(again.m_Styles.Item(1)->Comment(), S("/* Ω */"));
    EXPECT_EQ(again.m_Styles.Item(1)->StyleName(), S("P.naïve"));
}

TEST_F(StyleFileSave, FailedSaveKeepsFileNameAndTheOldFile)
{
    const QString original = path("old.css");
    ASSERT_TRUE(QFile::copy(dataPath("core/body_example.css"), original));
    const QByteArray before = readBytes(original);
    ASSERT_FALSE(file.LoadFile(original).failed());
    file.m_Styles.Add(S("P"), S("{ a }"));

    const QString targets[] = { path("no/such/folder/x.css"), original + S("/x.css") };
    for (const QString &target : targets) {
        const IoError error = file.Save(target);
        EXPECT_TRUE(error.failed()) << target.toStdString();
        EXPECT_FALSE(error.description.isEmpty());
        EXPECT_EQ(file.FileName(), original);
    }
    EXPECT_EQ(readBytes(original), before);
    EXPECT_FALSE(QFile::exists(path("no")));
}

TEST_F(StyleFileSave, ReadOnlyFileStaysAsItWas)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not stop root";
    const QString target = path("locked.css");
    ASSERT_TRUE(writeBytes(target, "old"));
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner));
    file.SetFileName(target);
    const IoError error = file.Save();
    EXPECT_TRUE(error.failed());
    EXPECT_EQ(readBytes(target), QByteArray("old"));
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
