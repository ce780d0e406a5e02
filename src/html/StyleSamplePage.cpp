#include "html/StyleSamplePage.h"

#include "css/StylePreview.h"

namespace corvanel {

QString StyleSamplePage(const QString &declarations)
{
    // Line breaks in the attribute are kept by the browser; the escaping keeps quotes and markup in it.
    const QString style = declarations.isEmpty()
        ? QString()
        : QStringLiteral(" style=\"") + declarations.toHtmlEscaped() + QLatin1Char('"');
    return QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n</head>\n"
                          "<body style=\"margin: 4px 6px\">\n<h1")
        + style + u'>' + StylePreview::headingText().toHtmlEscaped() + QStringLiteral("</h1>\n<p") + style
        + u'>' + StylePreview::paragraphText().toHtmlEscaped() + QStringLiteral("</p>\n</body>\n</html>\n");
}

} // namespace corvanel
