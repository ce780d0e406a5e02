#include "html/TagColouring.h"

#include "core/TextHelpers.h"
#include "html/HtmlText.h"

namespace corvanel {

namespace TagColours {
QColor ordinaryText()
{
    return QColor(0, 0, 0);
}
QColor tableTag()
{
    return QColor(128, 0, 0);
}
QColor anchorTag()
{
    return QColor(128, 0, 128);
}
QColor declarationTag()
{
    return QColor(0, 128, 128);
}
QColor otherTag()
{
    return QColor(0, 128, 0);
}
} // namespace TagColours

namespace {

// True when the name, upper-cased character by character, is the upper-case ASCII name.
bool isName(QStringView name, QLatin1String upper)
{
    if (name.size() != upper.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i].toUpper() != QLatin1Char(upper[i]))
            return false;
    }
    return true;
}

// Read in place: a page has a tag every few characters, and colouring makes no copy of any.
QColor codeColourOf(QStringView tagText)
{
    const qsizetype space = tagText.indexOf(u' ');
    QStringView name;
    if (space >= 0)
        name = tagText.mid(1, space - 1);
    else if (tagText.size() > 2)
        name = tagText.mid(1, tagText.size() - 2);
    name = TrimSpacesView(name);

    static const QLatin1String tableNames[] = { QLatin1String("TABLE"), QLatin1String("TD"),
                                                QLatin1String("TR"),    QLatin1String("/TABLE"),
                                                QLatin1String("/TD"),   QLatin1String("/TR") };
    for (const QLatin1String &n : tableNames) {
        if (isName(name, n))
            return TagColours::tableTag();
    }
    if (isName(name, QLatin1String("A")) || isName(name, QLatin1String("/A")))
        return TagColours::anchorTag();
    if (name.startsWith(u'!'))
        return TagColours::declarationTag();
    return TagColours::otherTag();
}

} // namespace

QColor selectCodeColour(const QString &tagText)
{
    return codeColourOf(tagText);
}

namespace {

// Collects the coloured tag runs of the page in order. A tag that begins at the previous tag's ">"
// (text such as "<a>b>") takes that character over, so the earlier run is shortened.
class RunBuilder {
public:
    explicit RunBuilder(const QString &text) : m_text(text) { }

    void tag(qsizetype start, qsizetype end) // [start, end)
    {
        while (!m_tags.empty() && m_tags.back().start + m_tags.back().length > start) {
            TagColourRun &last = m_tags.back();
            last.length = start - last.start;
            if (last.length > 0)
                break;
            m_tags.pop_back();
        }
        m_tags.push_back({ start, end - start,
                           codeColourOf(TrimSpacesView(QStringView(m_text).mid(start, end - start))) });
    }

    // The tag runs with black runs in every gap, covering the whole text.
    std::vector<TagColourRun> finish() const
    {
        std::vector<TagColourRun> out;
        out.reserve(m_tags.size() * 2 + 1);
        qsizetype at = 0;
        for (const TagColourRun &run : m_tags) {
            if (run.start > at)
                out.push_back({ at, run.start - at, TagColours::ordinaryText() });
            out.push_back(run);
            at = run.start + run.length;
        }
        if (m_text.size() > at)
            out.push_back({ at, m_text.size() - at, TagColours::ordinaryText() });
        return out;
    }

private:
    const QString &m_text;
    std::vector<TagColourRun> m_tags;
};

} // namespace

std::vector<TagColourRun> colourTagRuns(const QString &text)
{
    RunBuilder runs(text);
    const qsizetype size = text.size();
    // A line is coloured from its first character through its closing carriage return. Line 0 starts
    // at the text's start; every later line starts two characters after the carriage return before
    // it, past the line feed that follows it.
    // (A carriage return without its line feed makes the next line lose its first character, and
    // two carriage returns in a row leave nothing between them: both as the editor counts lines.)
    qsizetype lineStart = 0;
    qsizetype searchFrom = 0;
    for (;;) {
        const qsizetype cr = text.indexOf(QLatin1Char('\r'), searchFrom);
        const qsizetype lineEnd = cr < 0 ? size : cr + 1;
        qsizetype tagStart = lineStart;
        for (qsizetype k = lineStart; k < lineEnd; ++k) {
            const QChar c = text.at(k);
            if (c == QLatin1Char('<')) {
                tagStart = k;
            } else if (c == QLatin1Char('>')) {
                runs.tag(tagStart, k + 1);
                tagStart = k;
            }
        }
        if (cr < 0)
            break;
        lineStart = cr + 2;
        searchFrom = cr + 1;
    }
    return runs.finish();
}

} // namespace corvanel
