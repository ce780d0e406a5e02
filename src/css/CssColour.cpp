#include "css/CssColour.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace corvanel {

namespace {

std::optional<QColor> hex(const QString &digits)
{
    for (QChar c : digits)
        if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return std::nullopt;
    const auto at = [&digits](int i, int width) {
        const int v = digits.mid(i * width, width).toInt(nullptr, 16);
        return width == 1 ? v * 17 : v;
    };
    switch (digits.size()) {
    case 3: return QColor(at(0, 1), at(1, 1), at(2, 1));
    case 4: return QColor(at(0, 1), at(1, 1), at(2, 1), at(3, 1));
    case 6: return QColor(at(0, 2), at(1, 2), at(2, 2));
    case 8: return QColor(at(0, 2), at(1, 2), at(2, 2), at(3, 2));
    default: return std::nullopt;
    }
}

// A number or percentage of a colour function; `whole` is what 100% stands for.
std::optional<double> component(const QString &text, double whole)
{
    bool ok = false;
    if (text.endsWith(QLatin1Char('%'))) {
        const double v = text.chopped(1).toDouble(&ok);
        return ok ? std::optional<double>(v / 100.0 * whole) : std::nullopt;
    }
    const double v = text.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

std::optional<double> hue(const QString &text)
{
    static const QRegularExpression angle(QStringLiteral("^([-+0-9.eE]+)(deg|grad|rad|turn)?$"));
    const QRegularExpressionMatch m = angle.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    double v = m.captured(1).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    const QString unit = m.captured(2);
    if (unit == QLatin1String("grad"))
        v *= 0.9;
    else if (unit == QLatin1String("rad"))
        v *= 180.0 / M_PI;
    else if (unit == QLatin1String("turn"))
        v *= 360.0;
    v = std::fmod(v, 360.0);
    return v < 0 ? v + 360.0 : v;
}

double clamp01(double v)
{
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

} // namespace

std::optional<QColor> CssColour(const QString &value)
{
    const QString v = value.trimmed().toLower();
    if (v.isEmpty())
        return std::nullopt;
    if (v.startsWith(QLatin1Char('#')))
        return hex(v.mid(1));
    if (v == QLatin1String("transparent"))
        return QColor(0, 0, 0, 0);

    static const QRegularExpression function(QStringLiteral("^(rgba?|hsla?)\\s*\\((.*)\\)$"));
    const QRegularExpressionMatch m = function.match(v);
    if (!m.hasMatch()) {
        // The CSS colour names are the SVG names Qt knows, and one CSS added since.
        if (v == QLatin1String("rebeccapurple"))
            return QColor(102, 51, 153);
        for (QChar c : v)
            if (!c.isLetter())
                return std::nullopt;
        const QColor named = QColor::fromString(v);
        return named.isValid() ? std::optional<QColor>(named) : std::nullopt;
    }
    QString args = m.captured(2);
    args.replace(QLatin1Char(','), QLatin1Char(' ')).replace(QLatin1Char('/'), QStringLiteral(" / "));
    QStringList parts = args.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    double alpha = 1.0;
    const qsizetype slash = parts.indexOf(QStringLiteral("/"));
    if (slash >= 0) {
        if (slash + 2 != parts.size())
            return std::nullopt;
        const auto a = component(parts.last(), 1.0);
        if (!a)
            return std::nullopt;
        alpha = *a;
        parts = parts.mid(0, slash);
    } else if (parts.size() == 4) {
        const auto a = component(parts.takeLast(), 1.0);
        if (!a)
            return std::nullopt;
        alpha = *a;
    }
    if (parts.size() != 3)
        return std::nullopt;
    QColor out;
    if (m.captured(1).startsWith(QLatin1String("rgb"))) {
        double c[3];
        for (int i = 0; i < 3; ++i) {
            const auto x = component(parts.at(i), 255.0);
            if (!x)
                return std::nullopt;
            c[i] = clamp01(*x / 255.0);
        }
        out = QColor::fromRgbF(float(c[0]), float(c[1]), float(c[2]));
    } else {
        const auto h = hue(parts.at(0));
        const auto s = component(parts.at(1), 1.0);
        const auto l = component(parts.at(2), 1.0);
        if (!h || !s || !l || !parts.at(1).endsWith(QLatin1Char('%')) || !parts.at(2).endsWith(QLatin1Char('%')))
            return std::nullopt;
        out = QColor::fromHslF(float(*h / 360.0), float(clamp01(*s)), float(clamp01(*l)));
    }
    out.setAlphaF(float(clamp01(alpha)));
    return out;
}

} // namespace corvanel
