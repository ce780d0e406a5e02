#include "css/StyleSheetChecker.h"

namespace corvanel {

namespace {

// At-rules whose blocks hold rules and, nested in a style rule, declarations of properties.
bool holdsProperties(const QString &atRule)
{
    for (const char *name : { "@media", "@supports", "@layer", "@container", "@scope", "@starting-style",
                              "@document", "@-moz-document", "@keyframes", "@-webkit-keyframes" })
        if (atRule == QLatin1String(name))
            return true;
    return false;
}

struct Block {
    QString atRule; // empty for a style rule
};

class Reader {
public:
    Reader(const QString &text, const std::function<void(const SheetDeclaration &)> &found)
        : s(text), out(found)
    {
    }

    void run()
    {
        const qsizetype n = s.size();
        itemStart = -1;
        while (i < n) {
            const QChar c = s.at(i);
            if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
                const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
                advanceTo(end < 0 ? n : end + 2);
                continue;
            }
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                markStart();
                string(c);
                continue;
            }
            if (c == QLatin1Char('(') || c == QLatin1Char('[')) {
                markStart();
                ++depth;
            } else if ((c == QLatin1Char(')') || c == QLatin1Char(']')) && depth > 0) {
                --depth;
            } else if (depth == 0 && c == QLatin1Char('{')) {
                openBlock();
            } else if (depth == 0 && c == QLatin1Char(';')) {
                endItem();
            } else if (depth == 0 && c == QLatin1Char('}')) {
                endItem();
                if (!blocks.empty())
                    blocks.pop_back();
            } else if (!c.isSpace()) {
                markStart();
            }
            step();
        }
        endItem();
    }

private:
    void step()
    {
        const QChar c = s.at(i++);
        if (c == QLatin1Char('\n')
            || (c == QLatin1Char('\r') && (i >= s.size() || s.at(i) != QLatin1Char('\n')))) {
            ++line;
            lineStart = i;
        }
    }
    void advanceTo(qsizetype end)
    {
        while (i < end)
            step();
    }
    void markStart()
    {
        if (itemStart < 0) {
            itemStart = i;
            itemLine = line;
            itemColumn = static_cast<int>(i - lineStart) + 1;
        }
    }
    void string(QChar quote)
    {
        step();
        while (i < s.size()) {
            const QChar c = s.at(i);
            if (c == QLatin1Char('\\') && i + 1 < s.size()) {
                step();
                step();
                continue;
            }
            if (c == QLatin1Char('\n'))
                return; // an unclosed string ends at the end of its line
            step();
            if (c == quote)
                return;
        }
    }
    void openBlock()
    {
        Block b;
        if (itemStart >= 0 && s.at(itemStart) == QLatin1Char('@')) {
            qsizetype k = itemStart + 1;
            while (
                k < i
                && (s.at(k).isLetterOrNumber() || s.at(k) == QLatin1Char('-') || s.at(k) == QLatin1Char('_')))
                ++k;
            b.atRule = s.mid(itemStart, k - itemStart).toLower();
        }
        blocks.push_back(b);
        itemStart = -1;
    }
    void endItem()
    {
        const qsizetype start = itemStart;
        itemStart = -1;
        depth = 0;
        if (start < 0 || blocks.empty() || s.at(start) == QLatin1Char('@'))
            return;
        const QString item = s.mid(start, i - start);
        const qsizetype colon = item.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return;
        SheetDeclaration d;
        d.line = itemLine;
        d.column = itemColumn;
        d.name = item.left(colon).trimmed();
        d.value = item.mid(colon + 1).trimmed();
        d.atRule = blocks.back().atRule;
        out(d);
    }

    const QString &s;
    qsizetype i = 0;
    qsizetype lineStart = 0;
    int line = 1;
    int depth = 0;
    qsizetype itemStart = -1;
    int itemLine = 1;
    int itemColumn = 1;
    std::vector<Block> blocks;
    const std::function<void(const SheetDeclaration &)> &out;
};

} // namespace

std::vector<SheetDeclaration> SheetDeclarations(const QString &text)
{
    std::vector<SheetDeclaration> out;
    Reader(text, [&out](const SheetDeclaration &d) { out.push_back(d); }).run();
    return out;
}

void CheckStyleSheet(const QString &text, const CssValueChecker &checker,
                     const std::function<void(const SheetFinding &)> &found)
{
    Reader(text, [&](const SheetDeclaration &d) {
        CssCheckResult r;
        if (d.atRule.isEmpty() || holdsProperties(d.atRule))
            r = checker.checkDeclaration(d.name, d.value);
        else if (checker.table().hasDescriptors(d.atRule) || d.atRule == QLatin1String("@page"))
            r = checker.checkDescriptor(d.atRule, d.name, d.value);
        else
            return; // an at-rule Corvanel has no table for
        if (r.isFinding())
            found({ d.line, d.column, r.message });
    }).run();
}

std::vector<SheetFinding> CheckStyleSheet(const QString &text, const CssValueChecker &checker)
{
    std::vector<SheetFinding> findings;
    CheckStyleSheet(text, checker, [&findings](const SheetFinding &f) { findings.push_back(f); });
    return findings;
}

} // namespace corvanel
