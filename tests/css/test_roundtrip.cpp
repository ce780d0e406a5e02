// Real style sheets read and saved by Corvanel must still apply what they applied before. The judge
// is lightningcss (installed by scripts/fetch-corpus.sh): it minifies the original CSS and the CSS of
// the saved STYLE block, merging longhands, dropping overridden declarations and normalising values,
// so two texts that a browser applies alike minify to the same text.
//
// lightningcss keeps the order of the declarations it does not merge, while Corvanel writes the
// catalogue's declarations in its own order. So within each rule the declarations of both minified
// texts are put in a canonical order before the comparison: declarations that can set the same value
// (margin and margin-left, border-top and border-width, font and line-height, display and display)
// keep their order, which decides what a browser applies, and only declarations that cannot
// (font-size and font-weight, border-style and border-width) are ordered by family and text. The
// canonical order only moves declarations within their rule: nothing is merged, dropped or changed,
// and rules, statements and conditions keep their order, so a lost, added or changed declaration, or
// two overlapping declarations that changed places, still shows as a difference.

#include "common/FakePrompts.h"
#include "core/MemorySettingsStore.h"
#include "core/SettingKeys.h"
#include "core/TextFile.h"
#include "css/clsStyleFile.h"
#include "core/colSettings.h"
#include "css/StyleDefinitionModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using namespace corvanel;

namespace {

struct RoundTripCase {
    QString path; // absolute
    QString label; // folder/file
    bool bare; // a bare CSS file (answered Yes at the question), not an HTML page
    int layout;
};

std::vector<RoundTripCase> corpusCases()
{
    std::vector<RoundTripCase> cases;
    const QString data = QStringLiteral(CORVANEL_TEST_DATA);
    const struct {
        const char *folder;
        const char *pattern;
        bool bare;
    } sources[] = { { "css1", "*.html", false }, { "frameworks", "*.css", true } };
    for (const auto &source : sources) {
        const QDir dir(data + QLatin1Char('/') + QLatin1String(source.folder));
        const QStringList files = dir.entryList({ QLatin1String(source.pattern) }, QDir::Files, QDir::Name);
        for (const QString &file : files) {
            for (int layout = 1; layout <= 3; ++layout)
                cases.push_back({ dir.filePath(file), QLatin1String(source.folder) + QLatin1Char('/') + file,
                                  source.bare, layout });
        }
    }
    return cases;
}

void PrintTo(const RoundTripCase &c, std::ostream *out)
{
    *out << c.label.toStdString() << " layout " << c.layout;
}

std::string caseName(const ::testing::TestParamInfo<RoundTripCase> &info)
{
    std::string name;
    for (const QChar ch : info.param.label)
        name += ch.isLetterOrNumber() ? char(ch.toLatin1()) : '_';
    return name + "_layout" + std::to_string(info.param.layout);
}

QString lightningcssPath()
{
    return QStringLiteral(CORVANEL_TEST_DATA "/node_modules/.bin/lightningcss");
}

// The CSS between the opening STYLE tag and "</STYLE" (letter case does not matter).
QString styleBlockCss(const QString &text)
{
    const qsizetype tag = text.indexOf(QLatin1String("<STYLE"), 0, Qt::CaseInsensitive);
    if (tag < 0)
        return QString();
    const qsizetype open = text.indexOf(QLatin1Char('>'), tag);
    const qsizetype close = text.indexOf(QLatin1String("</STYLE"), open, Qt::CaseInsensitive);
    if (open < 0 || close < 0)
        return QString();
    return text.mid(open + 1, close - open - 1);
}

// lightningcss keeps "/*!" comments that stand before the first rule and drops the others. Corvanel
// gives a comment before the first rule to the first entry, which writes it after its definition;
// comments are not what a browser applies, so both sides are compared without them.
QString withoutKeptComments(QString minified)
{
    static const QRegularExpression kept(QStringLiteral("/\\*!.*?\\*/\\n?"),
                                         QRegularExpression::DotMatchesEverythingOption);
    return minified.remove(kept);
}

// lightningcss --minify of a CSS text; on failure returns false with the reason in `out`.
bool minify(const QString &css, const QString &folder, const QString &name, QString &out)
{
    const QString input = folder + QLatin1Char('/') + name;
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly) || file.write(css.toUtf8()) < 0) {
        out = QStringLiteral("cannot write ") + input;
        return false;
    }
    file.close();
    QProcess process;
    process.start(lightningcssPath(),
                  { QStringLiteral("--minify"), QStringLiteral("--error-recovery"), input });
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        out = QStringLiteral("lightningcss failed on ") + input + QStringLiteral(": ")
            + QString::fromUtf8(process.readAllStandardError()) + process.errorString();
        return false;
    }
    out = withoutKeptComments(QString::fromUtf8(process.readAllStandardOutput()));
    return true;
}

// The shorthand family of a property: the first word of its name without a vendor prefix ("border",
// "-webkit-border-radius" and "border-top-width" are all "border"), with the properties that set the
// same value under other names brought together (width and inline-size, top and inset,
// page-break-before and break-before, ...). Declarations of different families never set the same
// value. Custom properties are their own family.
struct PropertyName {
    QString name; // lower case, without a vendor prefix
    QString family;
    QString rest; // the name after the family word ("top-width" of border-top-width)
};

PropertyName propertyName(const QString &property)
{
    PropertyName p;
    p.name = property.trimmed().toLower();
    if (p.name.startsWith(QLatin1String("--"))) {
        p.family = p.name;
        return p;
    }
    static const QRegularExpression vendor(QStringLiteral("^-(webkit|moz|ms|o|khtml)-"));
    p.name.remove(vendor);
    static const struct {
        const char *prefix;
        const char *family;
    } merged[] = {
        // physical and logical sizes and offsets share a value, depending on the writing mode
        { "width", "size" },
        { "height", "size" },
        { "inline-size", "size" },
        { "block-size", "size" },
        { "min-", "size" },
        { "max-", "size" },
        { "top", "inset" },
        { "right", "inset" },
        { "bottom", "inset" },
        { "left", "inset" },
        { "line-height", "font" }, // reset by the font shorthand
        { "page-break-", "break" }, // legacy names of break-before, -after, -inside
        { "word-wrap", "overflow" }, // legacy name of overflow-wrap
        { "grid-gap", "gap" },
        { "grid-row-gap", "gap" },
        { "grid-column-gap", "gap" },
        { "row-gap", "gap" },
        { "column-gap", "gap" },
        { "columns", "column" },
        { "place-", "align" },
        { "justify-", "align" },
        { "text-wrap", "white" }, // white-space sets text-wrap-mode
        { "alignment-baseline", "vertical" },
        { "baseline-shift", "vertical" },
    };
    for (const auto &entry : merged) {
        if (p.name.startsWith(QLatin1String(entry.prefix))) {
            p.family = QLatin1String(entry.family);
            p.rest = p.name;
            return p;
        }
    }
    const qsizetype dash = p.name.indexOf(QLatin1Char('-'));
    p.family = dash > 0 ? p.name.left(dash) : p.name;
    p.rest = dash > 0 ? p.name.mid(dash + 1) : QString();
    return p;
}

// Whether two box sides ("" for all of them, "top", "inline-start", ...) can be the same side. A
// physical and a logical side can, depending on the writing mode.
bool sidesMeet(const QString &a, const QString &b)
{
    static const QStringList physical = { QStringLiteral("top"), QStringLiteral("right"),
                                          QStringLiteral("bottom"), QStringLiteral("left") };
    if (a.isEmpty() || b.isEmpty() || a == b)
        return true;
    const bool aPhysical = physical.contains(a);
    const bool bPhysical = physical.contains(b);
    if (aPhysical != bPhysical)
        return true;
    if (aPhysical)
        return false;
    // logical: "block" covers "block-start" and "block-end"
    return a.startsWith(b + QLatin1Char('-')) || b.startsWith(a + QLatin1Char('-'));
}

// The part of a border property's name that says which value it sets ("width", "style", "color",
// "radius", "image", ...; empty for width, style and colour together) and the side it sets.
void borderParts(const QString &rest, QString &aspect, QString &side)
{
    static const QStringList aspects = { QStringLiteral("width"),  QStringLiteral("style"),
                                         QStringLiteral("color"),  QStringLiteral("radius"),
                                         QStringLiteral("image"),  QStringLiteral("collapse"),
                                         QStringLiteral("spacing") };
    QStringList words = rest.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    aspect.clear();
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (aspects.contains(words.at(i))) {
            aspect = words.at(i);
            words = words.mid(0, i);
            break;
        }
    }
    side = words.join(QLatin1Char('-'));
}

// True when the two properties can set one and the same value, so the order of their declarations
// decides what a browser applies. Where that is not certain, they count as overlapping.
bool overlap(const PropertyName &a, const PropertyName &b)
{
    if (a.family != b.family)
        return a.family == QLatin1String("all") || b.family == QLatin1String("all");
    if (a.name == b.name || a.rest.isEmpty() || b.rest.isEmpty())
        return true;
    const QString &f = a.family;
    if (f == QLatin1String("margin") || f == QLatin1String("padding") || f == QLatin1String("inset"))
        return sidesMeet(a.rest, b.rest);
    if (f == QLatin1String("size")) {
        // width and min-width are separate values; width and inline-size can be one
        const auto kind = [](const QString &rest) {
            return rest.startsWith(QLatin1String("min-")) || rest.startsWith(QLatin1String("max-"))
                ? rest.left(4)
                : QString();
        };
        const QString kindA = kind(a.rest);
        const QString kindB = kind(b.rest);
        if (kindA != kindB)
            return false;
        const QString dimA = a.rest.mid(kindA.size());
        const QString dimB = b.rest.mid(kindB.size());
        const bool physicalA = dimA == QLatin1String("width") || dimA == QLatin1String("height");
        const bool physicalB = dimB == QLatin1String("width") || dimB == QLatin1String("height");
        return dimA == dimB || physicalA != physicalB;
    }
    if (f == QLatin1String("border")) {
        QString aspectA, sideA, aspectB, sideB;
        borderParts(a.rest, aspectA, sideA);
        borderParts(b.rest, aspectB, sideB);
        static const QStringList ownValues = { QStringLiteral("radius"), QStringLiteral("image"),
                                               QStringLiteral("collapse"), QStringLiteral("spacing") };
        if (ownValues.contains(aspectA) || ownValues.contains(aspectB))
            return aspectA == aspectB;
        return (aspectA.isEmpty() || aspectB.isEmpty() || aspectA == aspectB) && sidesMeet(sideA, sideB);
    }
    // families whose longhands are named after their shorthand: font-variant covers font-variant-caps,
    // background-position covers background-position-x
    static const QStringList named = { QStringLiteral("font"),      QStringLiteral("background"),
                                       QStringLiteral("list"),      QStringLiteral("outline"),
                                       QStringLiteral("text"),      QStringLiteral("transition"),
                                       QStringLiteral("animation"), QStringLiteral("word"),
                                       QStringLiteral("box"),       QStringLiteral("transform") };
    if (named.contains(f))
        return a.rest.startsWith(b.rest + QLatin1Char('-')) || b.rest.startsWith(a.rest + QLatin1Char('-'));
    return true;
}

QString canonicalBlock(const QString &block);

// One rule, statement or declaration of a minified block.
struct BlockItem {
    QString text;
    bool rule = false;
    bool declaration = false;
    PropertyName property;
};

// Reads the items of a block's content (or of the whole sheet): "prelude{...}" is a rule whose content
// is canonicalised in turn, "name:value" up to a ";" is a declaration, and "@name ...;" a statement.
// Strings, escapes, parentheses and brackets are passed over whole.
std::vector<BlockItem> blockItems(const QString &content)
{
    std::vector<BlockItem> items;
    const qsizetype n = content.size();
    // The end of the quoted string or escape that starts at i (the index of its last character).
    const auto skipQuoted = [&](qsizetype i) {
        const QChar quote = content.at(i);
        if (quote == QLatin1Char('\\'))
            return i + 1;
        for (++i; i < n && content.at(i) != quote; ++i) {
            if (content.at(i) == QLatin1Char('\\'))
                ++i;
        }
        return i;
    };
    const auto quoteOrEscape = [](QChar ch) {
        return ch == QLatin1Char('"') || ch == QLatin1Char('\'') || ch == QLatin1Char('\\');
    };
    qsizetype i = 0;
    while (i < n) {
        const qsizetype start = i;
        qsizetype depth = 0;
        qsizetype open = -1;
        for (; i < n; ++i) {
            const QChar ch = content.at(i);
            if (quoteOrEscape(ch))
                i = skipQuoted(i);
            else if (ch == QLatin1Char('(') || ch == QLatin1Char('['))
                ++depth;
            else if (ch == QLatin1Char(')') || ch == QLatin1Char(']'))
                --depth;
            else if (depth == 0 && (ch == QLatin1Char(';') || ch == QLatin1Char('{'))) {
                if (ch == QLatin1Char('{'))
                    open = i;
                break;
            }
        }
        BlockItem item;
        if (open >= 0) {
            qsizetype braces = 0;
            qsizetype close = open;
            for (; close < n; ++close) {
                const QChar ch = content.at(close);
                if (quoteOrEscape(ch))
                    close = skipQuoted(close);
                else if (ch == QLatin1Char('{'))
                    ++braces;
                else if (ch == QLatin1Char('}') && --braces == 0)
                    break;
            }
            item.rule = true;
            item.text = content.mid(start, open - start) + QLatin1Char('{')
                + canonicalBlock(content.mid(open + 1, close - open - 1)) + QLatin1Char('}');
            i = close + 1;
        } else {
            item.text = content.mid(start, i - start);
            const qsizetype colon = item.text.indexOf(QLatin1Char(':'));
            item.declaration = !item.text.startsWith(QLatin1Char('@')) && colon > 0;
            if (item.declaration)
                item.property = propertyName(item.text.left(colon));
            ++i; // the ";"
        }
        if (!item.text.isEmpty())
            items.push_back(item);
    }
    return items;
}

// Puts a run of declarations in canonical order: of the declarations that no earlier overlapping
// declaration still waits for, the first by family and text comes next. Two runs that differ only in
// the order of declarations that do not overlap come out the same; declarations that overlap keep
// their order; nothing is added or dropped.
void canonicalRun(std::vector<BlockItem>::iterator first, std::vector<BlockItem>::iterator last)
{
    const std::vector<BlockItem> run(first, last);
    const size_t n = run.size();
    std::vector<std::vector<size_t>> later(n); // the overlapping declarations after each one
    std::vector<size_t> waitingFor(n, 0);
    for (size_t j = 0; j < n; ++j) {
        for (size_t i = 0; i < j; ++i) {
            if (overlap(run[i].property, run[j].property)) {
                later[i].push_back(j);
                ++waitingFor[j];
            }
        }
    }
    std::vector<bool> placed(n, false);
    for (size_t k = 0; k < n; ++k) {
        size_t best = n;
        for (size_t i = 0; i < n; ++i) {
            if (placed[i] || waitingFor[i] != 0)
                continue;
            if (best == n || run[i].property.family < run[best].property.family
                || (run[i].property.family == run[best].property.family && run[i].text < run[best].text))
                best = i;
        }
        placed[best] = true;
        for (size_t j : later[best])
            --waitingFor[j];
        *(first + qsizetype(k)) = run[best];
    }
}

// A block's items with each run of declarations in canonical order.
QString canonicalBlock(const QString &content)
{
    std::vector<BlockItem> items = blockItems(content);
    for (auto from = items.begin(); from != items.end();) {
        auto to = std::find_if(from, items.end(), [](const BlockItem &item) { return !item.declaration; });
        canonicalRun(from, to);
        from = to == items.end() ? to : to + 1;
    }
    QString out;
    for (size_t k = 0; k < items.size(); ++k) {
        out += items[k].text;
        // declarations and statements are separated by ";" as in minified text
        if (k + 1 < items.size() && !items[k].rule)
            out += QLatin1Char(';');
    }
    return out;
}

// "first difference at N: ...original... | ...saved..." with some text around it.
std::string firstDifference(const QString &original, const QString &saved)
{
    qsizetype i = 0;
    const qsizetype n = qMin(original.size(), saved.size());
    while (i < n && original.at(i) == saved.at(i))
        ++i;
    const qsizetype from = qMax<qsizetype>(0, i - 80);
    const auto shown = [&](const QString &text) {
        QString piece = text.mid(from, i - from + 120);
        piece.replace(QLatin1Char('\r'), QLatin1String("\\r"))
            .replace(QLatin1Char('\n'), QLatin1String("\\n"));
        return piece.replace(QLatin1Char('\t'), QLatin1String("\\t")).toStdString();
    };
    return "first difference at " + std::to_string(i) + " of " + std::to_string(original.size()) + "/"
        + std::to_string(saved.size()) + "\n  original: ..." + shown(original) + "\n  saved:    ..."
        + shown(saved);
}

QString readText(const QString &path)
{
    TextFileContents contents;
    ReadTextFile(path, contents);
    return contents.text;
}

void writeText(const QString &path, const QString &text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The canonical order may only make texts equal that differ in the order of declarations that cannot
// set the same value; everything else must still show.
TEST(RoundTripJudge, CanonicalOrderMovesOnlyIndependentDeclarations)
{
    const struct {
        const char *a;
        const char *b;
        bool same;
    } cases[] = {
        { "a{font-size:1px;font-weight:700}", "a{font-weight:700;font-size:1px}", true },
        { "a{border-width:1px;border-style:solid}", "a{border-style:solid;border-width:1px}", true },
        { "a{margin-top:0;color:red;margin-left:1px}", "a{margin-left:1px;color:red;margin-top:0}", true },
        { "a{width:1px;height:2px}", "a{height:2px;width:1px}", true },
        { "@media (x){a{color:red;top:0}}", "@media (x){a{top:0;color:red}}", true },
        { "a{content:\"a;b:c\";color:red}", "a{color:red;content:\"a;b:c\"}", true },
        // overlapping declarations keep their order
        { "a{display:-webkit-box;display:flex}", "a{display:flex;display:-webkit-box}", false },
        { "a{margin:0;margin-top:1px}", "a{margin-top:1px;margin:0}", false },
        { "a{border-top:0;border-width:1px}", "a{border-width:1px;border-top:0}", false },
        { "a{margin-left:0;margin-inline-start:1px}", "a{margin-inline-start:1px;margin-left:0}", false },
        { "a{font:1px a;line-height:2}", "a{line-height:2;font:1px a}", false },
        { "a{width:1px;inline-size:2px}", "a{inline-size:2px;width:1px}", false },
        { "a{color:red;all:unset}", "a{all:unset;color:red}", false },
        { "a{-webkit-box-shadow:none;box-shadow:none}", "a{box-shadow:none;-webkit-box-shadow:none}", false },
        // declarations never change rules, and nothing is lost
        { "a{color:red}b{top:0}", "a{top:0}b{color:red}", false },
        { "a{color:red;top:0}", "a{color:red}", false },
        { "@media (x){a{color:red}}", "a{color:red}", false },
    };
    for (const auto &c : cases) {
        const QString a = canonicalBlock(QLatin1String(c.a));
        const QString b = canonicalBlock(QLatin1String(c.b));
        EXPECT_EQ(a == b, c.same) << c.a << " / " << c.b << ": " << a.toStdString() << " / "
                                  << b.toStdString();
        EXPECT_EQ(a.size(), qsizetype(qstrlen(c.a))) << c.a; // a permutation: no text added or dropped
    }
}

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        model.Flag_FormatStyle = qint16(GetParam().layout);
        settings.Add(SettingKeys::UseHiddenStyleEntry, SettingKeys::False);
    }

    // Skips the test when the judge is not installed; on CI (CI set) that is a failure instead.
    void requireJudge()
    {
        const bool haveJudge = !QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty()
            && QFileInfo(lightningcssPath()).isExecutable();
        if (!haveJudge) {
            if (qEnvironmentVariableIsSet("CI"))
                FAIL() << "node or " << lightningcssPath().toStdString()
                       << " is missing: run scripts/fetch-corpus.sh";
            else
                GTEST_SKIP() << "node or lightningcss absent (scripts/fetch-corpus.sh installs lightningcss)";
        }
    }

    // Reads a file the way a style sheet window does and saves it to `target`.
    void readAndSave(const QString &source, const QString &target)
    {
        clsStyleFile file;
        file.SetFormatter(model.Formatter());
        file.SetSettings(&settings);
        ASSERT_FALSE(file.LoadFile(source).failed()) << source.toStdString();
        ASSERT_FALSE(file.Save(target).failed()) << target.toStdString();
    }

    test::InstalledFakePrompts prompts; // answers Yes to the question about a bare CSS file
    QTemporaryDir dir;
    StyleDefinitionModel model;
    MemorySettingsStore store;
    colSettings settings { store };
};

TEST_P(RoundTrip, SavedStyleSheetAppliesWhatTheOriginalApplied)
{
    requireJudge();
    if (IsSkipped() || HasFatalFailure())
        return;
    const RoundTripCase &c = GetParam();
    const QString saved = dir.filePath(QStringLiteral("saved.css"));
    readAndSave(c.path, saved);
    if (HasFatalFailure())
        return;
    for (const auto &message : prompts.messages)
        EXPECT_EQ(message.title, QStringLiteral("File validation"))
            << c.label.toStdString() << ": " << message.text.toStdString();

    const QString originalText = readText(c.path);
    const QString originalCss = c.bare ? originalText : styleBlockCss(originalText);
    const QString savedCss = styleBlockCss(readText(saved));
    ASSERT_FALSE(savedCss.isEmpty()) << c.label.toStdString();

    QString original;
    QString composed;
    ASSERT_TRUE(minify(originalCss, dir.path(), QStringLiteral("original.css"), original))
        << original.toStdString();
    ASSERT_TRUE(minify(savedCss, dir.path(), QStringLiteral("saved-block.css"), composed))
        << composed.toStdString();
    // Both in canonical declaration order (see canonicalBlock): the catalogue writes its own order.
    original = canonicalBlock(original);
    composed = canonicalBlock(composed);
    // lightningcss keeps the spaces of a clip shape as written: "rect(0,0,0,0)" and "rect(0, 0, 0, 0)"
    // are the same shape.
    static const QRegularExpression rectSpaces(QStringLiteral("(rect\\([^)]*?),\\s+"));
    for (QString *text : { &original, &composed })
        while (text->contains(rectSpaces))
            text->replace(rectSpaces, QStringLiteral("\\1,"));
    // CORVANEL_ROUNDTRIP_KEEP names a folder that keeps the saved file and both minified texts.
    const QString keep = qEnvironmentVariable("CORVANEL_ROUNDTRIP_KEEP");
    if (!keep.isEmpty()) {
        const QString base = keep + QLatin1Char('/') + QString::fromStdString(caseName({ c, 0 }));
        QFile::remove(base + QStringLiteral(".saved.css"));
        QFile::copy(saved, base + QStringLiteral(".saved.css"));
        writeText(base + QStringLiteral(".original.min.css"), original);
        writeText(base + QStringLiteral(".saved.min.css"), composed);
    }
    EXPECT_TRUE(original == composed)
        << c.label.toStdString() << ", layout " << c.layout << ": " << firstDifference(original, composed);
}

TEST_P(RoundTrip, SavingTheSavedFileAgainGivesTheSameBytes)
{
    const QString first = dir.filePath(QStringLiteral("first.css"));
    const QString second = dir.filePath(QStringLiteral("second.css"));
    readAndSave(GetParam().path, first);
    readAndSave(first, second);
    if (HasFatalFailure())
        return;
    const QByteArray a = readBytes(first);
    const QByteArray b = readBytes(second);
    EXPECT_TRUE(a == b) << GetParam().label.toStdString() << ", layout " << GetParam().layout << ": "
                        << firstDifference(QString::fromUtf8(a), QString::fromUtf8(b));
}

INSTANTIATE_TEST_SUITE_P(Corpus, RoundTrip, ::testing::ValuesIn(corpusCases()), caseName);
