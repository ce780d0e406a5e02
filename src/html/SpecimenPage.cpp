#include "html/SpecimenPage.h"

#include "css/SelectorText.h"

#include <QSet>

#include <algorithm>

namespace corvanel {

namespace {

// Elements a sample cannot show: they draw nothing by themselves, need a source, belong in the head,
// or change how the rest of the page is read.
bool isLeftOut(const QString &type)
{
    static const QSet<QString> leftOut = {
        QStringLiteral("html"),     QStringLiteral("head"),     QStringLiteral("body"),
        QStringLiteral("title"),    QStringLiteral("meta"),     QStringLiteral("link"),
        QStringLiteral("script"),   QStringLiteral("style"),    QStringLiteral("base"),
        QStringLiteral("noscript"), QStringLiteral("template"), QStringLiteral("iframe"),
        QStringLiteral("object"),   QStringLiteral("embed"),    QStringLiteral("audio"),
        QStringLiteral("video"),    QStringLiteral("canvas"),   QStringLiteral("svg"),
        QStringLiteral("math"),     QStringLiteral("source"),   QStringLiteral("track"),
        QStringLiteral("param"),    QStringLiteral("area"),     QStringLiteral("map"),
        QStringLiteral("frame"),    QStringLiteral("frameset"), QStringLiteral("noframes"),
        QStringLiteral("noembed"),  QStringLiteral("img"),      QStringLiteral("image"),
        QStringLiteral("picture"),  QStringLiteral("br"),       QStringLiteral("wbr"),
        QStringLiteral("col"),      QStringLiteral("colgroup"), QStringLiteral("plaintext"),
        QStringLiteral("slot"),     QStringLiteral("dialog"),   QStringLiteral("rp"),
        QStringLiteral("keygen"),   QStringLiteral("applet"),   QStringLiteral("bgsound"),
    };
    return leftOut.contains(type);
}

// A name a start tag can carry as it is: a letter, then letters, digits and "-".
bool isPlainTagName(const QString &type)
{
    if (type.isEmpty() || !(type[0] >= u'a' && type[0] <= u'z'))
        return false;
    return std::all_of(type.begin(), type.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-';
    });
}

QString attributes(const SimpleCompound &compound)
{
    QString out;
    if (!compound.ids.isEmpty())
        out += QStringLiteral(" id=\"") + compound.ids.first().toHtmlEscaped() + u'"';
    if (!compound.classes.isEmpty())
        out += QStringLiteral(" class=\"") + compound.classes.join(u' ').toHtmlEscaped() + u'"';
    return out;
}

QString element(const QString &type, const QString &attrs, const QString &content)
{
    return u'<' + type + attrs + u'>' + content + QStringLiteral("</") + type + u'>';
}

// The markup of a sample of the element with these attributes, its text being `text` (escaped).
QString sampleMarkup(const QString &type, const QString &attrs, const QString &text)
{
    if (type == QLatin1String("hr"))
        return QStringLiteral("<hr") + attrs + u'>';
    if (type == QLatin1String("input"))
        return QStringLiteral("<input") + attrs + QStringLiteral(" value=\"") + text + u'"'
            + QStringLiteral(" aria-label=\"") + text + QStringLiteral("\">");
    if (type == QLatin1String("li"))
        return element(QStringLiteral("ul"), {}, element(type, attrs, text));
    if (type == QLatin1String("ul") || type == QLatin1String("ol") || type == QLatin1String("menu"))
        return element(type, attrs, element(QStringLiteral("li"), {}, text));
    if (type == QLatin1String("dt") || type == QLatin1String("dd"))
        return element(QStringLiteral("dl"), {}, element(type, attrs, text));
    if (type == QLatin1String("dl"))
        return element(type, attrs, element(QStringLiteral("dt"), {}, text));
    const QString cell = element(QStringLiteral("td"), {}, text);
    if (type == QLatin1String("table"))
        return element(type, attrs, element(QStringLiteral("tr"), {}, cell));
    if (type == QLatin1String("thead") || type == QLatin1String("tbody") || type == QLatin1String("tfoot"))
        return element(QStringLiteral("table"), {},
                       element(type, attrs, element(QStringLiteral("tr"), {}, cell)));
    if (type == QLatin1String("tr"))
        return element(QStringLiteral("table"), {}, element(type, attrs, cell));
    if (type == QLatin1String("td") || type == QLatin1String("th"))
        return element(QStringLiteral("table"), {},
                       element(QStringLiteral("tr"), {}, element(type, attrs, text)));
    if (type == QLatin1String("caption"))
        return element(QStringLiteral("table"), {},
                       element(type, attrs, text)
                           + element(QStringLiteral("tr"), {}, element(QStringLiteral("td"), {}, {})));
    if (type == QLatin1String("select"))
        return element(type, attrs + QStringLiteral(" aria-label=\"") + text + u'"',
                       element(QStringLiteral("option"), {}, text));
    if (type == QLatin1String("option"))
        return element(QStringLiteral("select"), QStringLiteral(" aria-label=\"") + text + u'"',
                       element(type, attrs, text));
    if (type == QLatin1String("optgroup"))
        return element(QStringLiteral("select"), QStringLiteral(" aria-label=\"") + text + u'"',
                       element(type, attrs + QStringLiteral(" label=\"") + text + u'"',
                               element(QStringLiteral("option"), {}, text)));
    if (type == QLatin1String("textarea"))
        return element(type, attrs + QStringLiteral(" aria-label=\"") + text + u'"', text);
    if (type == QLatin1String("summary"))
        return element(QStringLiteral("details"), {}, element(type, attrs, text));
    if (type == QLatin1String("details"))
        return element(type, attrs, element(QStringLiteral("summary"), {}, text));
    if (type == QLatin1String("legend"))
        return element(QStringLiteral("fieldset"), {}, element(type, attrs, text));
    if (type == QLatin1String("figcaption"))
        return element(QStringLiteral("figure"), {}, element(type, attrs, text));
    if (type == QLatin1String("rt"))
        return element(QStringLiteral("ruby"), {}, text + element(type, attrs, text));
    if (type == QLatin1String("a"))
        return element(type, attrs + QStringLiteral(" href=\"#\""), text);
    return element(type, attrs, text);
}

// What makes two samples the same: the type and the sets of classes and ids.
QString sampleKey(SimpleCompound compound)
{
    std::sort(compound.classes.begin(), compound.classes.end());
    std::sort(compound.ids.begin(), compound.ids.end());
    return compound.type + u'\n' + compound.classes.join(u'\n') + QStringLiteral("\n#")
        + compound.ids.join(u'\n');
}

} // namespace

SpecimenPage::SpecimenPage(const colStyles &entries, const QString &sheetUrl, const QString &title,
                           const QString &sheetText)
{
    QSet<QString> seen;
    QString body;
    for (const colStyles::Entry &entry : entries) {
        if (!entry || entry->KeptAsRead())
            continue;
        for (const QString &selector : SplitSelectorList(entry->StyleName())) {
            std::optional<SimpleCompound> compound = ReadSimpleCompound(selector);
            if (!compound)
                continue;
            // Two ids can never both be an element's own.
            compound->ids.removeDuplicates();
            if (compound->ids.size() > 1)
                continue;
            if (compound->type.isEmpty())
                compound->type = QStringLiteral("div");
            if (!isPlainTagName(compound->type) || isLeftOut(compound->type))
                continue;
            const QString key = sampleKey(*compound);
            if (seen.contains(key))
                continue;
            seen.insert(key);
            const QString text = selector.simplified().toHtmlEscaped();
            body += QStringLiteral("<corvanel-sample>")
                + sampleMarkup(compound->type, attributes(*compound), text)
                + QStringLiteral("</corvanel-sample>\n");
            m_shown.append(selector.simplified());
        }
    }

    // Each sample stands on its own line; the sheet comes after Corvanel's one rule, so that it has
    // the last word also on the samples' frames. A sheet held in the page could end its STYLE element
    // early with "</": CSS reads "<\/" as the same characters wherever "</" can stand in a sheet (in
    // strings and comments).
    QString sheet;
    if (!sheetUrl.isEmpty()) {
        sheet = QStringLiteral("<link rel=\"stylesheet\" href=\"") + sheetUrl.toHtmlEscaped()
            + QStringLiteral("\">\n");
    } else {
        QString text = sheetText;
        text.replace(QLatin1String("</"), QLatin1String("<\\/"));
        sheet = QStringLiteral("<style>\n") + text + QStringLiteral("\n</style>\n");
    }
    m_html = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>")
        + title.toHtmlEscaped()
        + QStringLiteral("</title>\n<style>corvanel-sample { display: block; margin: 0.5em 0; }</style>\n")
        + sheet + QStringLiteral("</head>\n<body>\n") + body + QStringLiteral("</body>\n</html>\n");
}

} // namespace corvanel
