/*
 * Turns a style record into CSS definition text. ComposeDefinition creates one Writer, to whose
 * body the steps append in a fixed order, and finally puts the layout's braces around it. Plain
 * properties go through Writer::declaration, which skips empty values; fonts, backgrounds, single
 * edges and the clip have functions that append to the body directly. Some steps tidy the record
 * before writing it, so the caller's values can change on the way.
 */
#include "styledef/DefinitionComposer.h"

namespace corvanel {

namespace {

const QChar kSpace = QLatin1Char(' ');

// Strips blanks only, not other white space as QString::trimmed would. edgeList depends on this:
// in layout 1 the body starts with a line break and tabs, which have to survive its trim.
QString trimmedSpaces(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b] == kSpace)
        ++b;
    while (e > b && s[e - 1] == kSpace)
        --e;
    return (b == 0 && e == s.size()) ? s : s.mid(b, e - b);
}

// Collects the body text. The separator goes in front of a declaration, not behind it, so the
// closing text of a layout follows the last semicolon directly.
class Writer {
public:
    explicit Writer(int layout)
    {
        switch (layout) {
        case 1: m_separator = QStringLiteral("\r\n\t\t"); break;
        case 2:
        case 3: m_separator = QStringLiteral(" "); break;
        // Other layouts leave the separator empty, so declarations follow one another without a
        // gap: "font-style: italic;color: red;".
        default: break;
        }
    }

    QString &body() { return m_body; }
    const QString &separator() const { return m_separator; }

    void declaration(QLatin1String name, const QString &value)
    {
        if (value.isEmpty())
            return;
        m_body += m_separator;
        m_body += name;
        m_body += QLatin1String(": ");
        m_body += value;
        m_body += QLatin1Char(';');
    }

    // border-style and border-color: the reduced list, and the trim that drops the blanks of empty edges.
    void edgeList(QLatin1String name, EdgeSet &edges, const QString &filler)
    {
        // After this call gaps can stand only at the end of the list, so four unconditional
        // appends are enough. With only right and left set to "solid", the text is "none solid"
        // plus two blanks.
        CompactEdges(edges, filler);
        if (edges.isEmpty())
            return;
        m_body += m_separator;
        m_body += name;
        m_body += QLatin1String(": ");
        m_body += edges.Top;
        m_body += kSpace;
        m_body += edges.Right;
        m_body += kSpace;
        m_body += edges.Bottom;
        m_body += kSpace;
        m_body += edges.Left;
        // Has to run before the semicolon is added, or the blanks would no longer be at the end.
        // It covers the whole body, so a blank separator at the very start goes as well.
        m_body = trimmedSpaces(m_body);
        m_body += QLatin1Char(';');
    }

private:
    QString m_separator;
    QString m_body;
};

void writeFontFamily(Writer &w, const StyleValues &v)
{
    QString &body = w.body();
    if (v.fonts.isEmpty()) {
        if (!v.genericFamily.isEmpty()) {
            body += QLatin1String("font-family: '");
            body += v.genericFamily;
            body += QLatin1String("';");
        }
        return;
    }
    // With list quotes on, the font Arial and the generic family sans-serif give font-family:"
    // 'Arial', 'sans-serif'"; and with them off the same text without the double quotes.
    body += w.separator();
    body += QLatin1String("font-family:");
    if (v.useFontListQuotes)
        body += QLatin1Char('"');
    for (const QString &name : v.fonts) {
        body += QLatin1String(" '");
        body += name;
        body += QLatin1String("',");
    }
    if (!v.genericFamily.isEmpty()) {
        body += QLatin1String(" '");
        body += v.genericFamily;
        body += QLatin1Char('\'');
    }
    // Each font name brings its own comma, so one is left over when no generic family follows. It
    // must go before the closing double quote hides it from this test.
    if (body.endsWith(QLatin1Char(',')))
        body.chop(1);
    if (v.useFontListQuotes)
        body += QLatin1Char('"');
    body += QLatin1Char(';');
}

// "a.gif" becomes "url(a.gif)", and "url(a.gif" gets its missing bracket. A finished result passes
// both tests, so composing the same record again does not wrap it twice.
void normaliseBackgroundImage(QString &image)
{
    if (image.isEmpty())
        return;
    image = trimmedSpaces(image);
    if (!image.contains(QLatin1String("url("), Qt::CaseInsensitive))
        image.prepend(QLatin1String("url("));
    if (!image.endsWith(QLatin1Char(')')))
        image += QLatin1Char(')');
}

void writeBackground(Writer &w, StyleValues &v)
{
    normaliseBackgroundImage(v.backgroundImage);
    const QString *parts[] = { &v.backgroundColor, &v.backgroundImage, &v.backgroundRepeat,
                               &v.backgroundAttachment, &v.backgroundPosition };
    if (!v.compositeBackground) {
        w.declaration(QLatin1String("background-color"), v.backgroundColor);
        w.declaration(QLatin1String("background-image"), v.backgroundImage);
        w.declaration(QLatin1String("background-repeat"), v.backgroundRepeat);
        w.declaration(QLatin1String("background-attachment"), v.backgroundAttachment);
        w.declaration(QLatin1String("background-position"), v.backgroundPosition);
        return;
    }
    // Without a single filled part the shorthand would be a bare "background:", so nothing is
    // written at all.
    bool any = false;
    for (const QString *p : parts)
        any = any || !p->isEmpty();
    if (!any)
        return;
    QString &body = w.body();
    body += w.separator();
    body += QLatin1String("background:");
    for (const QString *p : parts) {
        if (p->isEmpty())
            continue;
        body += kSpace;
        body += *p;
    }
    body += QLatin1Char(';');
}

// Writes one declaration per filled edge, its name put together from three pieces: "border-",
// "top" and "-width" give "border-top-width". Since each name states its edge, empty edges are
// skipped without any filler.
void writeEdges(Writer &w, const EdgeSet &e, const char *prefix, const char *suffix)
{
    static const struct {
        Edge edge;
        const char *name;
    } edges[] = { { Edge::Top, "top" }, { Edge::Right, "right" }, { Edge::Bottom, "bottom" }, { Edge::Left, "left" } };
    for (const auto &edge : edges) {
        const QString &value = e.edge(edge.edge);
        if (value.isEmpty())
            continue;
        QString &body = w.body();
        body += w.separator();
        body += QLatin1String(prefix);
        body += QLatin1String(edge.name);
        body += QLatin1String(suffix);
        body += QLatin1String(": ");
        body += value;
        body += QLatin1Char(';');
    }
}

void writeClip(Writer &w, StyleValues &v)
{
    if (v.clip.isEmpty())
        return;
    QString &body = w.body();
    body += w.separator();
    body += QLatin1String("clip: ");
    body += v.clip;
    if (v.clip == QLatin1String("rect")) {
        QString *edges[] = { &v.clipTop, &v.clipRight, &v.clipBottom, &v.clipLeft };
        body += QLatin1String(" (");
        for (int i = 0; i < 4; ++i) {
            // The positions in the brackets decide which edge a value belongs to, so none may be
            // left out. The pointers lead into the record, which therefore holds "auto"
            // afterwards. With only the top set to 0 the text is "clip: rect (0 auto auto auto);",
            // a form readClip in the parser accepts.
            if (edges[i]->isEmpty())
                *edges[i] = QStringLiteral("auto");
            if (i > 0)
                body += kSpace;
            body += *edges[i];
        }
        body += QLatin1Char(')');
    }
    body += QLatin1Char(';');
}

} // namespace

// The order of the calls is the order of the text, whatever order the properties were read in.
QString ComposeDefinition(StyleValues &v, int layout)
{
    Writer w(layout);
    writeFontFamily(w, v);
    w.declaration(QLatin1String("font-style"), v.fontStyle);
    w.declaration(QLatin1String("font-variant"), v.fontVariant);
    w.declaration(QLatin1String("font-weight"), v.fontWeight);
    w.declaration(QLatin1String("font-size"), v.fontSize);
    w.declaration(QLatin1String("color"), v.color);
    writeBackground(w, v);
    w.declaration(QLatin1String("word-spacing"), v.wordSpacing);
    w.declaration(QLatin1String("letter-spacing"), v.letterSpacing);
    w.declaration(QLatin1String("text-decoration"), v.textDecoration);
    w.declaration(QLatin1String("vertical-align"), v.verticalAlign);
    w.declaration(QLatin1String("text-transform"), v.textTransform);
    w.declaration(QLatin1String("text-align"), v.textAlign);
    w.declaration(QLatin1String("text-indent"), v.textIndent);
    w.declaration(QLatin1String("line-height"), v.lineHeight);
    w.declaration(QLatin1String("display"), v.display);
    w.declaration(QLatin1String("white-space"), v.whiteSpace);
    w.declaration(QLatin1String("list-style-type"), v.listStyleType);
    w.declaration(QLatin1String("list-style-image"), v.listStyleImage);
    w.declaration(QLatin1String("list-style-position"), v.listStylePosition);
    writeEdges(w, v.margin, "margin-", "");
    writeEdges(w, v.padding, "padding-", "");
    writeEdges(w, v.borderWidth, "border-", "-width");
    w.edgeList(QLatin1String("border-style"), v.borderStyle, QStringLiteral("none"));
    w.edgeList(QLatin1String("border-color"), v.borderColor, QStringLiteral("transparent"));
    w.declaration(QLatin1String("width"), v.width);
    w.declaration(QLatin1String("height"), v.height);
    w.declaration(QLatin1String("float"), v.cssFloat);
    w.declaration(QLatin1String("clear"), v.cssClear);
    w.declaration(QLatin1String("position"), v.position);
    w.declaration(QLatin1String("left"), v.left);
    w.declaration(QLatin1String("top"), v.top);
    w.declaration(QLatin1String("visibility"), v.visibility);
    w.declaration(QLatin1String("overflow"), v.overflow);
    w.declaration(QLatin1String("z-index"), v.zIndex);
    writeClip(w, v);
    // Declarations the catalogue does not hold, as they were read.
    for (const OtherDeclaration &d : v.other) {
        // These come last, so where one sets the same property as a declaration above with equal
        // priority, CSS lets this one win. Unlike Writer::declaration, this writes an entry with
        // an empty value too.
        QString &body = w.body();
        body += w.separator();
        body += d.name;
        body += QLatin1String(": ");
        body += d.value;
        body += QLatin1Char(';');
    }

    QString &body = w.body();
    // Tested before the braces are added, so an empty record gives an empty string and not "{}".
    if (body.isEmpty())
        return QString();
    // In layout 3 a record holding only the colour red gives "{ color: red;}", the inner blank
    // being the separator.
    switch (layout) {
    case 1: return QLatin1String("{\t\t") + body + QLatin1String("\r\n\t\t}");
    case 2: return QLatin1String("{\r\n\t\t") + body + QLatin1String("\r\n\t\t}");
    case 3: return QLatin1Char('{') + body + QLatin1Char('}');
    default: return body;
    }
}

// Works in place: fills a missing edge from the opposite one, drops values CSS would derive, then
// plugs the gaps. Top 1, right 2, bottom 1, left 2 becomes "1 2"; top a, right b, bottom c, left b
// becomes "a b c".
void CompactEdges(EdgeSet &e, const QString &filler)
{
    QString &T = e.Top;
    QString &R = e.Right;
    QString &B = e.Bottom;
    QString &L = e.Left;
    // Four equal edges shrink to the top one. Four empty edges also end here, so they get no
    // filler and the set stays empty.
    if (T == B && R == L && B == L) {
        R.clear();
        B.clear();
        L.clear();
        return;
    }
    if (T.isEmpty() && !B.isEmpty())
        T = B;
    else if (B.isEmpty() && !T.isEmpty())
        B = T;
    if (R.isEmpty() && !L.isEmpty())
        R = L;
    else if (L.isEmpty() && !R.isEmpty())
        L = R;
    // Left goes first because bottom may be dropped only when no left value follows it; otherwise
    // left would move into the third place.
    if (L == R)
        L.clear();
    if (T == B && L.isEmpty())
        B.clear();
    // The gaps are closed from the back, each test looking at the next position. Top a and bottom
    // b with empty sides become "a none b" when the filler is "none"; right a and left b alone
    // become "none a none b".
    if (B.isEmpty() && !L.isEmpty())
        B = filler;
    if (R.isEmpty() && !B.isEmpty())
        R = filler;
    if (T.isEmpty() && !R.isEmpty())
        T = filler;
}

} // namespace corvanel
