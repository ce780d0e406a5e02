#include "css/CssValueChecker.h"

#include <QSet>

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

namespace corvanel {

namespace {

// ---- The value, as tokens --------------------------------------------------------------------

struct Token {
    enum Kind { Ident, Function, Hash, String, Url, Number, Percentage, Dimension, Delim, Comma, Close };
    Kind kind;
    QString text; // the name of an ident, function, hash (without '#') or unit; the delimiter
    double number = 0;
    bool integer = false;
    int close = -1; // for a function: the index of its closing parenthesis
};

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c.unicode() >= 0x80 || c == QLatin1Char('\\');
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || c.isDigit() || c == QLatin1Char('-');
}

class Tokenizer {
public:
    explicit Tokenizer(const QString &text) : s(text) { }

    // False for text that cannot be a value (an unclosed string or an unbalanced parenthesis).
    bool run(std::vector<Token> &out)
    {
        std::vector<int> open;
        const qsizetype n = s.size();
        while (i < n) {
            const QChar c = s.at(i);
            if (c.isSpace()) {
                ++i;
            } else if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
                const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
                i = end < 0 ? n : end + 2;
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                if (!string(c, out))
                    return false;
            } else if (c.isDigit() || (c == QLatin1Char('.') && digitAt(i + 1))
                       || ((c == QLatin1Char('+') || c == QLatin1Char('-'))
                           && (digitAt(i + 1) || (charAt(i + 1) == QLatin1Char('.') && digitAt(i + 2))))) {
                numeric(out);
            } else if (startsName(i)) {
                const QString name = readName();
                if (charAt(i) == QLatin1Char('(')) {
                    ++i;
                    if (name.compare(QLatin1String("url"), Qt::CaseInsensitive) == 0 && !quotedNext()) {
                        if (!rawUrl(out))
                            return false;
                        continue;
                    }
                    open.push_back(static_cast<int>(out.size()));
                    out.push_back({ Token::Function, name.toLower() });
                } else {
                    out.push_back({ Token::Ident, name });
                }
            } else if (c == QLatin1Char('#') && i + 1 < n && isNameChar(s.at(i + 1))) {
                ++i;
                out.push_back({ Token::Hash, readName() });
            } else if (c == QLatin1Char('(')) {
                ++i;
                open.push_back(static_cast<int>(out.size()));
                out.push_back({ Token::Function, QString() });
            } else if (c == QLatin1Char(')')) {
                ++i;
                if (open.empty())
                    return false;
                out[static_cast<size_t>(open.back())].close = static_cast<int>(out.size());
                open.pop_back();
                out.push_back({ Token::Close, QStringLiteral(")") });
            } else if (c == QLatin1Char(',')) {
                ++i;
                out.push_back({ Token::Comma, QStringLiteral(",") });
            } else {
                ++i;
                out.push_back({ Token::Delim, QString(c) });
            }
        }
        return open.empty();
    }

private:
    QChar charAt(qsizetype k) const { return k < s.size() ? s.at(k) : QChar(); }
    bool digitAt(qsizetype k) const { return k < s.size() && s.at(k).isDigit(); }
    bool startsName(qsizetype k) const
    {
        const QChar c = charAt(k);
        if (isNameStart(c))
            return true;
        if (c == QLatin1Char('-'))
            return isNameStart(charAt(k + 1)) || charAt(k + 1) == QLatin1Char('-');
        return false;
    }
    QString readName()
    {
        QString name;
        while (i < s.size() && isNameChar(s.at(i))) {
            if (s.at(i) == QLatin1Char('\\') && i + 1 < s.size()) {
                name += s.at(i + 1); // an escaped character stands for itself here
                i += 2;
                continue;
            }
            name += s.at(i++);
        }
        return name;
    }
    bool quotedNext() const
    {
        qsizetype k = i;
        while (k < s.size() && s.at(k).isSpace())
            ++k;
        return k < s.size() && (s.at(k) == QLatin1Char('"') || s.at(k) == QLatin1Char('\''));
    }
    bool string(QChar quote, std::vector<Token> &out)
    {
        QString text;
        for (++i; i < s.size(); ++i) {
            const QChar c = s.at(i);
            if (c == QLatin1Char('\\') && i + 1 < s.size()) {
                text += s.at(++i);
            } else if (c == quote) {
                ++i;
                out.push_back({ Token::String, text });
                return true;
            } else if (c == QLatin1Char('\n')) {
                return false;
            } else {
                text += c;
            }
        }
        return false;
    }
    bool rawUrl(std::vector<Token> &out)
    {
        const qsizetype end = s.indexOf(QLatin1Char(')'), i);
        if (end < 0)
            return false;
        out.push_back({ Token::Url, s.mid(i, end - i).trimmed() });
        i = end + 1;
        return true;
    }
    void numeric(std::vector<Token> &out)
    {
        const qsizetype start = i;
        bool integer = true;
        if (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-'))
            ++i;
        while (digitAt(i))
            ++i;
        if (charAt(i) == QLatin1Char('.') && digitAt(i + 1)) {
            integer = false;
            for (++i; digitAt(i);)
                ++i;
        }
        if ((charAt(i) == QLatin1Char('e') || charAt(i) == QLatin1Char('E'))
            && (digitAt(i + 1)
                || ((charAt(i + 1) == QLatin1Char('+') || charAt(i + 1) == QLatin1Char('-'))
                    && digitAt(i + 2)))) {
            integer = false;
            i += 2;
            while (digitAt(i))
                ++i;
        }
        Token t { Token::Number, QString() };
        t.number = QStringView(s).mid(start, i - start).toDouble();
        t.integer = integer;
        if (charAt(i) == QLatin1Char('%')) {
            ++i;
            t.kind = Token::Percentage;
        } else if (startsName(i)) {
            t.kind = Token::Dimension;
            t.text = readName().toLower();
        }
        out.push_back(t);
    }

    const QString &s;
    qsizetype i = 0;
};

// ---- The syntax, as a tree -------------------------------------------------------------------

constexpr int kMany = std::numeric_limits<int>::max();

} // namespace

struct CssValueChecker::Node {
    enum Kind { Sequence, AllOf, AnyOf, OneOf, Keyword, Literal, Type, Property, Function, Repeat };
    Kind kind = Sequence;
    std::vector<std::unique_ptr<Node>> children;
    QString text; // the keyword, literal, type, property or function name
    int min = 1, max = 1;
    bool comma = false; // a # repetition: commas between the repeats
    bool nonEmpty = false; // [ ... ]!
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    // For a named type or a property: its grammar, looked up when first matched.
    const Node *resolved = nullptr;
    bool looked = false;
};

namespace {

using Node = CssValueChecker::Node;

class SyntaxParser {
public:
    explicit SyntaxParser(const QString &text) : s(text) { }

    std::unique_ptr<Node> run()
    {
        std::unique_ptr<Node> n = oneOf();
        return n ? std::move(n) : std::make_unique<Node>();
    }

private:
    void space()
    {
        while (i < s.size() && s.at(i).isSpace())
            ++i;
    }
    bool peek(const char *what)
    {
        space();
        return QStringView(s).mid(i).startsWith(QLatin1String(what));
    }
    bool take(const char *what)
    {
        if (!peek(what))
            return false;
        i += static_cast<qsizetype>(qstrlen(what));
        return true;
    }
    static std::unique_ptr<Node> join(Node::Kind kind, std::vector<std::unique_ptr<Node>> parts)
    {
        if (parts.size() == 1)
            return std::move(parts.front());
        auto n = std::make_unique<Node>();
        n->kind = kind;
        n->children = std::move(parts);
        return n;
    }
    std::unique_ptr<Node> oneOf()
    {
        std::vector<std::unique_ptr<Node>> parts;
        do {
            if (auto p = anyOf())
                parts.push_back(std::move(p));
        } while (!peek("||") && take("|"));
        return parts.empty() ? nullptr : join(Node::OneOf, std::move(parts));
    }
    std::unique_ptr<Node> anyOf()
    {
        std::vector<std::unique_ptr<Node>> parts;
        do {
            if (auto p = allOf())
                parts.push_back(std::move(p));
        } while (take("||"));
        return parts.empty() ? nullptr : join(Node::AnyOf, std::move(parts));
    }
    std::unique_ptr<Node> allOf()
    {
        std::vector<std::unique_ptr<Node>> parts;
        do {
            if (auto p = sequence())
                parts.push_back(std::move(p));
        } while (take("&&"));
        return parts.empty() ? nullptr : join(Node::AllOf, std::move(parts));
    }
    std::unique_ptr<Node> sequence()
    {
        std::vector<std::unique_ptr<Node>> parts;
        while (true) {
            space();
            if (i >= s.size() || peek("|") || peek("&&") || peek("]") || peek(")"))
                break;
            auto t = term();
            if (!t)
                break;
            parts.push_back(std::move(t));
        }
        return parts.empty() ? nullptr : join(Node::Sequence, std::move(parts));
    }
    std::unique_ptr<Node> term()
    {
        std::unique_ptr<Node> a = atom();
        if (!a)
            return nullptr;
        while (i < s.size()) {
            // Multipliers follow their term without a space.
            const QChar c = s.at(i);
            int lo = -1, hi = -1;
            bool comma = false;
            if (c == QLatin1Char('?')) {
                lo = 0, hi = 1, ++i;
            } else if (c == QLatin1Char('*')) {
                lo = 0, hi = kMany, ++i;
            } else if (c == QLatin1Char('+')) {
                lo = 1, hi = kMany, ++i;
            } else if (c == QLatin1Char('#')) {
                comma = true, lo = 1, hi = kMany, ++i;
                if (i < s.size() && s.at(i) == QLatin1Char('{'))
                    braces(lo, hi);
            } else if (c == QLatin1Char('{')) {
                braces(lo, hi);
            } else if (c == QLatin1Char('!')) {
                ++i;
                a->nonEmpty = true;
                continue;
            } else {
                break;
            }
            auto r = std::make_unique<Node>();
            r->kind = Node::Repeat;
            r->min = lo;
            r->max = hi;
            r->comma = comma;
            r->children.push_back(std::move(a));
            a = std::move(r);
        }
        return a;
    }
    void braces(int &lo, int &hi)
    {
        const qsizetype end = s.indexOf(QLatin1Char('}'), i);
        const QString inner = s.mid(i + 1, end - i - 1);
        i = end < 0 ? s.size() : end + 1;
        const qsizetype comma = inner.indexOf(QLatin1Char(','));
        lo = (comma < 0 ? inner : inner.left(comma)).trimmed().toInt();
        if (comma < 0)
            hi = lo;
        else
            hi = inner.mid(comma + 1).trimmed().isEmpty() ? kMany : inner.mid(comma + 1).trimmed().toInt();
    }
    std::unique_ptr<Node> atom()
    {
        space();
        if (i >= s.size())
            return nullptr;
        auto n = std::make_unique<Node>();
        const QChar c = s.at(i);
        if (c == QLatin1Char('[')) {
            ++i;
            std::unique_ptr<Node> inner = oneOf();
            take("]");
            if (!inner) {
                inner = std::make_unique<Node>();
            }
            // A bracket is a group of its own even when it holds one term.
            n->kind = Node::Sequence;
            n->children.push_back(std::move(inner));
            return n;
        }
        if (c == QLatin1Char('<')) {
            const qsizetype end = s.indexOf(QLatin1Char('>'), i);
            QString inner = s.mid(i + 1, (end < 0 ? s.size() : end) - i - 1).trimmed();
            i = end < 0 ? s.size() : end + 1;
            if (inner.startsWith(QLatin1Char('\'')) && inner.endsWith(QLatin1Char('\''))
                && inner.size() > 1) {
                n->kind = Node::Property;
                n->text = inner.mid(1, inner.size() - 2);
                return n;
            }
            n->kind = Node::Type;
            const qsizetype range = inner.indexOf(QLatin1Char('['));
            if (range > 0) {
                const QString bounds = inner.mid(range + 1, inner.indexOf(QLatin1Char(']')) - range - 1);
                inner = inner.left(range).trimmed();
                const QStringList lh = bounds.split(QLatin1Char(','));
                if (lh.size() == 2) {
                    bool ok = false;
                    const double lo = lh.at(0).trimmed().toDouble(&ok);
                    if (ok)
                        n->low = lo;
                    const double hi = lh.at(1).trimmed().toDouble(&ok);
                    if (ok)
                        n->high = hi;
                }
            }
            n->text = inner;
            return n;
        }
        if (c == QLatin1Char('\'')) {
            const qsizetype end = s.indexOf(QLatin1Char('\''), i + 1);
            n->kind = Node::Literal;
            n->text = s.mid(i + 1, (end < 0 ? s.size() : end) - i - 1);
            i = end < 0 ? s.size() : end + 1;
            return n;
        }
        if (c == QLatin1Char(',') || c == QLatin1Char('/') || c == QLatin1Char(':') || c == QLatin1Char(';')
            || c == QLatin1Char('=')) {
            ++i;
            n->kind = Node::Literal;
            n->text = QString(c);
            return n;
        }
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('@')) {
            const qsizetype start = i;
            while (
                i < s.size()
                && (s.at(i).isLetterOrNumber() || s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('@')))
                ++i;
            n->text = s.mid(start, i - start);
            if (i < s.size() && s.at(i) == QLatin1Char('(')) {
                ++i;
                n->kind = Node::Function;
                n->text = n->text.toLower();
                if (auto inner = oneOf())
                    n->children.push_back(std::move(inner));
                take(")");
                return n;
            }
            n->kind = Node::Keyword;
            return n;
        }
        // Anything else stands for itself.
        ++i;
        n->kind = Node::Literal;
        n->text = QString(c);
        return n;
    }

    const QString &s;
    qsizetype i = 0;
};

// ---- Basic data types ------------------------------------------------------------------------

const QSet<QString> &unitsOf(const QString &type)
{
    static const QHash<QString, QSet<QString>> units = [] {
        QHash<QString, QSet<QString>> u;
        const auto set = [](std::initializer_list<const char *> names) {
            QSet<QString> out;
            for (const char *n : names)
                out.insert(QString::fromLatin1(n));
            return out;
        };
        u.insert(QStringLiteral("length"),
                 set({ "px",    "em",    "rem",   "ex",    "rex",   "ch",    "rch",   "ic",   "ric",  "cap",
                       "rcap",  "lh",    "rlh",   "vw",    "vh",    "vi",    "vb",    "vmin", "vmax", "svw",
                       "svh",   "svi",   "svb",   "svmin", "svmax", "lvw",   "lvh",   "lvi",  "lvb",  "lvmin",
                       "lvmax", "dvw",   "dvh",   "dvi",   "dvb",   "dvmin", "dvmax", "cqw",  "cqh",  "cqi",
                       "cqb",   "cqmin", "cqmax", "cm",    "mm",    "q",     "in",    "pt",   "pc" }));
        u.insert(QStringLiteral("angle"), set({ "deg", "grad", "rad", "turn" }));
        u.insert(QStringLiteral("time"), set({ "s", "ms" }));
        u.insert(QStringLiteral("frequency"), set({ "hz", "khz" }));
        u.insert(QStringLiteral("resolution"), set({ "dpi", "dpcm", "dppx", "x" }));
        u.insert(QStringLiteral("flex"), set({ "fr" }));
        return u;
    }();
    static const QSet<QString> none;
    const auto it = units.constFind(type);
    return it == units.constEnd() ? none : *it;
}

bool isMathFunction(const QString &name)
{
    static const QSet<QString> names = [] {
        QSet<QString> out;
        for (const char *n :
             { "calc",      "min",    "max",         "clamp",  "round",    "mod",           "rem",
               "abs",       "sign",   "sin",         "cos",    "tan",      "asin",          "acos",
               "atan",      "atan2",  "pow",         "sqrt",   "hypot",    "log",           "exp",
               "calc-size", "anchor", "anchor-size", "random", "progress", "sibling-index", "sibling-count" })
            out.insert(QString::fromLatin1(n));
        return out;
    }();
    return names.contains(name);
}

// Functions whose value is known only when the page is shown: a value holding one is not judged.
bool isSubstitution(const QString &name)
{
    return name == QLatin1String("var") || name == QLatin1String("env") || name == QLatin1String("attr")
        || name == QLatin1String("inherit") || name == QLatin1String("if");
}

bool isCssWideKeyword(const QString &ident)
{
    for (const char *k : { "inherit", "initial", "unset", "revert", "revert-layer" })
        if (ident.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isVendorPrefixed(const QString &ident)
{
    for (const char *prefix : { "-webkit-", "-moz-", "-ms-", "-o-" })
        if (ident.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return true;
    return false;
}

bool isHexColour(const QString &digits)
{
    const qsizetype n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8)
        return false;
    for (QChar c : digits)
        if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return false;
    return true;
}

} // namespace

// ---- Matching --------------------------------------------------------------------------------

class ValueMatcher {
public:
    ValueMatcher(const CssValueChecker &checker, const std::vector<Token> &tokens) : c(checker), t(tokens) { }

    // The positions where a match of n that starts at p can end, in ascending order.
    std::vector<int> match(const Node *n, int p)
    {
        if (++m_steps > kStepLimit) {
            m_exhausted = true;
            return {};
        }
        std::vector<int> out;
        switch (n->kind) {
        case Node::Sequence: out = sequence(n, p); break;
        case Node::OneOf:
            for (const auto &child : n->children)
                merge(out, match(child.get(), p));
            break;
        case Node::AnyOf: out = combination(n, p, false); break;
        case Node::AllOf: out = combination(n, p, true); break;
        case Node::Keyword:
            if (p < size() && t[p].kind == Token::Ident
                && t[p].text.compare(n->text, Qt::CaseInsensitive) == 0)
                out.push_back(p + 1);
            break;
        case Node::Literal: out = literal(n, p); break;
        case Node::Function:
            if (p < size() && t[p].kind == Token::Function && t[p].text == n->text) {
                const int close = t[p].close;
                if (n->children.empty()) {
                    if (close == p + 1)
                        out.push_back(close + 1);
                } else {
                    for (int end : match(n->children.front().get(), p + 1))
                        if (end == close)
                            out.push_back(close + 1);
                }
            }
            break;
        case Node::Repeat: out = repeat(n, p); break;
        case Node::Type: out = type(n, p); break;
        case Node::Property:
            if (const Node *g = resolve(n))
                out = memo(g, p);
            else
                unsure(p, out);
            break;
        }
        if (n->nonEmpty)
            out.erase(std::remove(out.begin(), out.end(), p), out.end());
        return out;
    }

    bool exhausted() const { return m_exhausted; }
    bool unsureSeen() const { return m_unsure; }

private:
    static constexpr long kStepLimit = 2000000;

    int size() const { return static_cast<int>(t.size()); }

    static void merge(std::vector<int> &into, const std::vector<int> &from)
    {
        if (from.empty())
            return;
        std::vector<int> out;
        out.reserve(into.size() + from.size());
        std::set_union(into.begin(), into.end(), from.begin(), from.end(), std::back_inserter(out));
        into.swap(out);
    }

    // A named type or property: its matches from one position are worked out once.
    std::vector<int> memo(const Node *n, int p)
    {
        const auto key = std::make_pair(n, p);
        auto it = m_memo.find(key);
        if (it != m_memo.end())
            return it->second;
        std::vector<int> out = match(n, p);
        m_memo.emplace(key, out);
        return out;
    }

    // A type the table does not define: one token or function is taken, and a failure is not judged.
    void unsure(int p, std::vector<int> &out)
    {
        m_unsure = true;
        if (p < size())
            out.push_back(skip(p));
    }

    // The position after the token at p, past a whole function.
    int skip(int p) const { return t[p].kind == Token::Function ? t[p].close + 1 : p + 1; }

    std::vector<int> literal(const Node *n, int p)
    {
        if (p >= size())
            return {};
        const Token &k = t[p];
        if (n->text == QLatin1String(",") ? k.kind == Token::Comma
                                          : (k.kind == Token::Delim && k.text == n->text))
            return { p + 1 };
        return {};
    }

    // Juxtaposed terms. A comma of the syntax is left out when the term before or after it is
    // left out (rgb(1, 2, 3) beside rgb(1, 2, 3, 0.5)).
    std::vector<int> sequence(const Node *n, int p)
    {
        struct State {
            int pos;
            bool previousEmpty; // the term before matched nothing (or there was none)
            bool mustBeEmpty; // a comma was left out, so the next term must match nothing
            bool operator<(const State &o) const
            {
                return std::tie(pos, previousEmpty, mustBeEmpty)
                    < std::tie(o.pos, o.previousEmpty, o.mustBeEmpty);
            }
            bool operator==(const State &o) const
            {
                return pos == o.pos && previousEmpty == o.previousEmpty && mustBeEmpty == o.mustBeEmpty;
            }
        };
        std::vector<State> states { { p, true, false } };
        for (const auto &child : n->children) {
            std::vector<State> next;
            const bool isComma = child->kind == Node::Literal && child->text == QLatin1String(",");
            for (const State &s : states) {
                if (isComma) {
                    if (s.pos < size() && t[s.pos].kind == Token::Comma)
                        next.push_back({ s.pos + 1, false, false });
                    if (s.previousEmpty)
                        next.push_back({ s.pos, true, false });
                    else
                        next.push_back({ s.pos, false, true });
                    continue;
                }
                for (int end : match(child.get(), s.pos)) {
                    if (s.mustBeEmpty && end != s.pos)
                        continue;
                    next.push_back({ end, end == s.pos, false });
                }
            }
            std::sort(next.begin(), next.end());
            next.erase(std::unique(next.begin(), next.end()), next.end());
            states.swap(next);
            if (states.empty())
                return {};
        }
        std::vector<int> out;
        for (const State &s : states)
            out.push_back(s.pos);
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }

    // a || b || c (one or more, any order) and a && b && c (all, any order).
    std::vector<int> combination(const Node *n, int p, bool all)
    {
        const size_t count = n->children.size();
        if (count > 30)
            return {};
        const quint32 full = (count == 32 ? ~0u : ((1u << count) - 1u));
        std::vector<std::pair<int, quint32>> frontier { { p, 0u } };
        QSet<quint64> seen;
        std::vector<int> out;
        while (!frontier.empty()) {
            std::vector<std::pair<int, quint32>> next;
            for (const auto &[pos, used] : frontier) {
                for (size_t k = 0; k < count; ++k) {
                    const quint32 bit = 1u << k;
                    if (used & bit)
                        continue;
                    for (int end : match(n->children[k].get(), pos)) {
                        const quint32 mask = used | bit;
                        const quint64 key = (quint64(mask) << 32) | quint32(end);
                        if (seen.contains(key))
                            continue;
                        seen.insert(key);
                        next.push_back({ end, mask });
                        if (!all || mask == full)
                            out.push_back(end);
                    }
                }
            }
            frontier.swap(next);
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }

    std::vector<int> repeat(const Node *n, int p)
    {
        const Node *child = n->children.front().get();
        std::vector<int> out;
        if (n->min == 0)
            out.push_back(p);
        std::vector<int> frontier { p };
        QSet<int> reached; // positions reached after at least min repeats
        for (int count = 1; count <= n->max && !frontier.empty(); ++count) {
            std::vector<int> next;
            for (int pos : frontier) {
                int from = pos;
                if (n->comma && count > 1) {
                    if (from >= size() || t[from].kind != Token::Comma)
                        continue;
                    ++from;
                }
                for (int end : match(child, from)) {
                    if (end == pos && count > 1)
                        continue; // an empty repeat adds nothing
                    next.push_back(end);
                }
            }
            std::sort(next.begin(), next.end());
            next.erase(std::unique(next.begin(), next.end()), next.end());
            if (count >= n->min) {
                std::vector<int> fresh;
                for (int pos : next) {
                    if (!reached.contains(pos)) {
                        reached.insert(pos);
                        fresh.push_back(pos);
                    }
                }
                merge(out, fresh);
                next.swap(fresh); // what was reached before goes no further than it went then
            }
            frontier.swap(next);
        }
        return out;
    }

    // The grammar a named type or property node stands for, or null when the table has none.
    const Node *resolve(const Node *n) const
    {
        if (!n->looked) {
            Node *m = const_cast<Node *>(n);
            m->looked = true;
            if (n->kind == Node::Property) {
                if (const CssProperty *prop = c.m_table.property(n->text))
                    m->resolved = c.grammar(prop->syntax);
            } else if (const QString *syntax = c.m_table.valueType(n->text)) {
                m->resolved = c.grammar(*syntax);
            }
        }
        return n->resolved;
    }

    bool inRange(const Node *n, double v) const { return v >= n->low && v <= n->high; }

    std::vector<int> type(const Node *n, int p)
    {
        const QString &name = n->text;
        const bool atEnd = p >= size();
        const Token *k = atEnd ? nullptr : &t[p];
        const auto one = [&](bool ok) { return ok ? std::vector<int> { p + 1 } : std::vector<int> {}; };
        const auto math = [&]() { return k && k->kind == Token::Function && isMathFunction(k->text); };

        if (name == QLatin1String("length") || name == QLatin1String("angle") || name == QLatin1String("time")
            || name == QLatin1String("frequency") || name == QLatin1String("resolution")
            || name == QLatin1String("flex")) {
            if (math())
                return { skip(p) };
            if (!k)
                return {};
            if (k->kind == Token::Dimension)
                return one(unitsOf(name).contains(k->text) && inRange(n, k->number));
            // A zero length may be written without a unit.
            return one(k->kind == Token::Number && k->number == 0
                       && (name == QLatin1String("length") || name == QLatin1String("angle")));
        }
        if (name == QLatin1String("length-percentage")) {
            if (math())
                return { skip(p) };
            if (!k)
                return {};
            if (k->kind == Token::Percentage)
                return one(inRange(n, k->number));
            if (k->kind == Token::Dimension)
                return one(unitsOf(QStringLiteral("length")).contains(k->text) && inRange(n, k->number));
            return one(k->kind == Token::Number && k->number == 0);
        }
        if (name == QLatin1String("percentage")) {
            if (math())
                return { skip(p) };
            return one(k && k->kind == Token::Percentage && inRange(n, k->number));
        }
        if (name == QLatin1String("number") || name == QLatin1String("integer")) {
            if (math())
                return { skip(p) };
            return one(k && k->kind == Token::Number && (name == QLatin1String("number") || k->integer)
                       && inRange(n, k->number));
        }
        if (name == QLatin1String("dimension"))
            return one(k && k->kind == Token::Dimension);
        if (name == QLatin1String("string"))
            return one(k && k->kind == Token::String);
        if (name == QLatin1String("url")) {
            if (k && k->kind == Token::Url)
                return { p + 1 };
            if (k && k->kind == Token::Function
                && (k->text == QLatin1String("url") || k->text == QLatin1String("src")) && k->close == p + 2
                && t[p + 1].kind == Token::String)
                return { p + 3 };
            return {};
        }
        if (name == QLatin1String("ident"))
            return one(k && k->kind == Token::Ident);
        if (name == QLatin1String("custom-ident"))
            return one(k && k->kind == Token::Ident && !isCssWideKeyword(k->text)
                       && k->text.compare(QLatin1String("default"), Qt::CaseInsensitive) != 0);
        if (name == QLatin1String("dashed-ident") || name == QLatin1String("custom-property-name"))
            return one(k && k->kind == Token::Ident && k->text.startsWith(QLatin1String("--")));
        if (name == QLatin1String("hex-color"))
            return one(k && k->kind == Token::Hash && isHexColour(k->text));
        if (name == QLatin1String("declaration-value") || name == QLatin1String("any-value")) {
            std::vector<int> out;
            for (int q = p; q < size() && t[q].kind != Token::Close; q = skip(q))
                out.push_back(skip(q));
            return out;
        }
        if (name == QLatin1String("zero"))
            return one(k && k->kind == Token::Number && k->number == 0);
        if (name == QLatin1String("unicode-range-token")) {
            // U+0-7F, U+0025-00FF, U+4??: read loosely, as one or more tokens after "U".
            if (!k || k->kind != Token::Ident || !k->text.startsWith(QLatin1Char('u'), Qt::CaseInsensitive))
                return {};
            int q = p + 1;
            while (q < size() && t[q].kind != Token::Comma && t[q].kind != Token::Close)
                ++q;
            return { q };
        }
        if (const Node *g = resolve(n))
            return memo(g, p);
        std::vector<int> out;
        unsure(p, out);
        return out;
    }

    const CssValueChecker &c;
    const std::vector<Token> &t;
    struct PairHash {
        size_t operator()(const std::pair<const Node *, int> &k) const
        {
            return std::hash<const void *>()(k.first) ^ (std::hash<int>()(k.second) * 31u);
        }
    };
    std::unordered_map<std::pair<const Node *, int>, std::vector<int>, PairHash> m_memo;
    long m_steps = 0;
    bool m_exhausted = false;
    bool m_unsure = false;
};

// ---- The checker -----------------------------------------------------------------------------

CssValueChecker::CssValueChecker(const CssPropertyTable &table) : m_table(table)
{
}

CssValueChecker::~CssValueChecker() = default;

const CssValueChecker::Node *CssValueChecker::grammar(const QString &syntax) const
{
    auto it = m_grammars.find(syntax);
    if (it == m_grammars.end())
        it = m_grammars.insert(syntax, std::shared_ptr<Node>(SyntaxParser(syntax).run()));
    return it->get();
}

CssCheckResult::Verdict CssValueChecker::matchSyntax(const QString &syntax, const QString &value) const
{
    std::vector<Token> tokens;
    if (!Tokenizer(value).run(tokens))
        return CssCheckResult::InvalidValue;
    if (tokens.empty())
        return CssCheckResult::InvalidValue;
    for (const Token &k : tokens) {
        if (k.kind == Token::Function && !k.text.isEmpty()
            && (isSubstitution(k.text) || !m_table.isKnownFunction(k.text)))
            return CssCheckResult::NotJudged;
    }
    if (tokens.size() == 1 && tokens.front().kind == Token::Ident && isCssWideKeyword(tokens.front().text))
        return CssCheckResult::Valid;
    ValueMatcher matcher(*this, tokens);
    const std::vector<int> ends = matcher.match(grammar(syntax), 0);
    if (std::find(ends.begin(), ends.end(), static_cast<int>(tokens.size())) != ends.end())
        return CssCheckResult::Valid;
    if (matcher.exhausted() || matcher.unsureSeen())
        return CssCheckResult::NotJudged;
    // A vendor's own keyword (-webkit-sticky, -moz-max-content) is for that vendor's browsers to judge.
    for (const Token &k : tokens)
        if (k.kind == Token::Ident && isVendorPrefixed(k.text))
            return CssCheckResult::NotJudged;
    return CssCheckResult::InvalidValue;
}

namespace {

// The value without a trailing "!important" (any case, spaces allowed after the "!").
QString withoutPriority(const QString &value)
{
    QString v = value.trimmed();
    const qsizetype bang = v.lastIndexOf(QLatin1Char('!'));
    if (bang >= 0 && v.mid(bang + 1).trimmed().compare(QLatin1String("important"), Qt::CaseInsensitive) == 0)
        v = v.left(bang).trimmed();
    return v;
}

// Browsers other than the one a vendor prefix names skip the declaration; it is read as the
// unprefixed property when there is one.
QString unprefixed(const QString &name)
{
    for (const char *prefix : { "-webkit-", "-moz-", "-ms-", "-o-" })
        if (name.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return name.mid(static_cast<qsizetype>(qstrlen(prefix)));
    return QString();
}

} // namespace

CssCheckResult CssValueChecker::judge(const QString &subject, const QString &syntax,
                                      const QString &value) const
{
    CssCheckResult r;
    r.verdict = matchSyntax(syntax, withoutPriority(value));
    if (r.verdict == CssCheckResult::InvalidValue)
        r.message = QStringLiteral("invalid value for %1: expected %2").arg(subject, syntax);
    return r;
}

CssCheckResult CssValueChecker::checkDeclaration(const QString &name, const QString &value) const
{
    const QString key = name + QChar(0) + value;
    const auto known = m_results.constFind(key);
    if (known != m_results.constEnd())
        return *known;
    CssCheckResult r = checkUncached(name, value);
    m_results.insert(key, r);
    return r;
}

CssCheckResult CssValueChecker::checkUncached(const QString &name, const QString &value) const
{
    const QString n = name.trimmed();
    if (n.startsWith(QLatin1String("--")))
        return { CssCheckResult::NotJudged, QString() };
    const CssProperty *p = m_table.property(n);
    if (!p) {
        const QString bare = unprefixed(n);
        if (!bare.isEmpty()) {
            // A prefixed property the table does not know under either name is the vendor's own.
            p = m_table.property(bare);
            if (!p)
                return { CssCheckResult::NotJudged, QString() };
        }
    }
    if (!p)
        return { CssCheckResult::UnknownProperty, QStringLiteral("unknown property '%1'").arg(n) };
    return judge(QLatin1Char('\'') + p->name + QLatin1Char('\''), p->syntax, value);
}

CssCheckResult CssValueChecker::checkDescriptor(const QString &atRule, const QString &name,
                                                const QString &value) const
{
    const QString n = name.trimmed();
    if (const QString *syntax = m_table.descriptor(atRule, n))
        return judge(QLatin1Char('\'') + n.toLower() + QLatin1String("' in ") + atRule.toLower(), *syntax,
                     value);
    if (atRule.compare(QLatin1String("@page"), Qt::CaseInsensitive) == 0)
        return checkDeclaration(n, value);
    if (n.startsWith(QLatin1String("--")) || !unprefixed(n).isEmpty())
        return { CssCheckResult::NotJudged, QString() };
    return { CssCheckResult::UnknownProperty,
             QStringLiteral("unknown descriptor '%1' in %2").arg(n, atRule.toLower()) };
}

} // namespace corvanel
