#include "css/DeclarationRows.h"

#include <QHash>

#include <algorithm>
#include <utility>
#include <vector>

namespace corvanel {

namespace {

// A piece of text read as "name: value" with an optional "!important"; false without a name.
bool readPiece(const QString &piece, bool enabled, DeclarationRow &row)
{
    const qsizetype colon = piece.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    row.enabled = enabled;
    row.name = piece.left(colon).trimmed();
    if (row.name.isEmpty())
        return false;
    // A comment is a switched-off declaration only when its name is a single word.
    if (!enabled) {
        for (QChar c : row.name)
            if (c.isSpace() || c == QLatin1Char('{') || c == QLatin1Char('}'))
                return false;
    }
    QString value = piece.mid(colon + 1).trimmed();
    row.important = false;
    const qsizetype bang = value.lastIndexOf(QLatin1Char('!'));
    if (bang >= 0
        && value.mid(bang + 1).trimmed().compare(QLatin1String("important"), Qt::CaseInsensitive) == 0) {
        row.important = true;
        value = value.left(bang).trimmed();
    }
    row.value = value;
    return true;
}

} // namespace

QList<DeclarationRow> ReadDeclarationRows(const QString &definition)
{
    QString body = definition.trimmed();
    if (body.startsWith(QLatin1Char('{'))) {
        body.remove(0, 1);
        if (body.endsWith(QLatin1Char('}')))
            body.chop(1);
    }
    QList<DeclarationRow> rows;
    QString piece;
    int depth = 0;
    const auto finish = [&]() {
        DeclarationRow row;
        if (readPiece(piece, true, row))
            rows.append(row);
        piece.clear();
    };
    const qsizetype n = body.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = body.at(i);
        if (c == QLatin1Char('/') && i + 1 < n && body.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = body.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            if (piece.trimmed().isEmpty() && depth == 0) {
                QString inner = body.mid(i + 2, (end < 0 ? n : end) - i - 2).trimmed();
                if (inner.endsWith(QLatin1Char(';')))
                    inner.chop(1);
                DeclarationRow row;
                if (!inner.contains(QLatin1Char(';')) && readPiece(inner, false, row))
                    rows.append(row);
                piece.clear();
            } else {
                piece += body.mid(i, stop - i);
            }
            i = stop - 1;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            qsizetype k = i + 1;
            while (k < n && body.at(k) != c) {
                if (body.at(k) == QLatin1Char('\\'))
                    ++k;
                ++k;
            }
            piece += body.mid(i, k + 1 - i);
            i = k;
            continue;
        }
        if (c == QLatin1Char('(') || c == QLatin1Char('['))
            ++depth;
        else if ((c == QLatin1Char(')') || c == QLatin1Char(']')) && depth > 0)
            --depth;
        if (c == QLatin1Char(';') && depth == 0) {
            finish();
            continue;
        }
        piece += c;
    }
    finish();
    return rows;
}

namespace {

QString DeclarationText(const DeclarationRow &row)
{
    QString declaration = row.name.trimmed() + QStringLiteral(": ") + row.value.trimmed();
    if (row.important)
        declaration += QStringLiteral(" !important");
    return declaration + QLatin1Char(';');
}

} // namespace

QList<DeclarationRow> InOrderOf(const QList<DeclarationRow> &rows, const QList<DeclarationRow> &reference)
{
    // Where each name stands in the reference, by occurrence.
    QHash<QString, QList<qsizetype>> places;
    for (qsizetype i = 0; i < reference.size(); ++i)
        places[reference.at(i).name.trimmed().toLower()].append(i);
    QHash<QString, qsizetype> seen;
    std::vector<std::pair<qsizetype, qsizetype>> keys; // (place in the reference, own place)
    keys.reserve(std::size_t(rows.size()));
    const qsizetype after = reference.size();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString name = rows.at(i).name.trimmed().toLower();
        const qsizetype occurrence = seen[name]++;
        qsizetype place = after;
        const auto own = places.constFind(name);
        if (own != places.constEnd() && occurrence < own->size()) {
            place = own->at(occurrence);
        } else {
            // A longhand of a shorthand the reference wrote: margin-top from margin, border-top-width
            // from border-top or border.
            QString shorthand = name;
            for (qsizetype dash = shorthand.lastIndexOf(QLatin1Char('-')); dash > 0 && place == after;
                 dash = shorthand.lastIndexOf(QLatin1Char('-'))) {
                shorthand.truncate(dash);
                const auto from = places.constFind(shorthand);
                if (from != places.constEnd())
                    place = from->first();
            }
        }
        keys.emplace_back(place, i);
    }
    std::stable_sort(keys.begin(), keys.end());
    QList<DeclarationRow> ordered;
    ordered.reserve(rows.size());
    for (const auto &key : keys)
        ordered.append(rows.at(key.second));
    return ordered;
}

bool CanSwitchOff(const DeclarationRow &row)
{
    return !DeclarationText(row).contains(QLatin1String("*/"));
}

QString WriteDeclarationRows(const QList<DeclarationRow> &rows)
{
    QString out = QStringLiteral("{");
    for (const DeclarationRow &row : rows) {
        const QString name = row.name.trimmed();
        if (name.isEmpty())
            continue;
        const QString declaration = DeclarationText(row);
        const bool on = row.enabled || !CanSwitchOff(row);
        out += QLatin1Char(' ')
            + (on ? declaration : QStringLiteral("/* ") + declaration + QStringLiteral(" */"));
    }
    out += QStringLiteral(" }");
    return out;
}

} // namespace corvanel
