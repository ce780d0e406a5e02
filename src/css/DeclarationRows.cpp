#include "css/DeclarationRows.h"

#include "css/DefinitionComposer.h"

#include <QHash>

#include <algorithm>
#include <tuple>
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

// The pieces of a body of declarations, from offset on, in their order. Semicolons inside strings,
// comments and parentheses end no piece; a comment inside a declaration stays in it.
QList<DeclarationPiece> BodyPieces(const QString &body, qsizetype offset)
{
    QList<DeclarationPiece> pieces;
    qsizetype pieceStart = -1; // where the piece's first character that is no space stands
    int depth = 0;
    const qsizetype n = body.size();
    const auto finish = [&](qsizetype end) {
        if (pieceStart >= 0) {
            while (end > pieceStart && body.at(end - 1).isSpace())
                --end;
            pieces.append(
                { pieceStart + offset, end - pieceStart, body.mid(pieceStart, end - pieceStart), false });
        }
        pieceStart = -1;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = body.at(i);
        if (c == QLatin1Char('/') && i + 1 < n && body.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = body.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            if (pieceStart < 0 && depth == 0)
                pieces.append({ i + offset, stop - i, body.mid(i, stop - i), true });
            i = stop - 1;
            continue;
        }
        if (pieceStart < 0 && !c.isSpace() && !(c == QLatin1Char(';') && depth == 0))
            pieceStart = i;
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            qsizetype k = i + 1;
            while (k < n && body.at(k) != c) {
                if (body.at(k) == QLatin1Char('\\'))
                    ++k;
                ++k;
            }
            i = std::min(k, n - 1);
            continue;
        }
        if (c == QLatin1Char('(') || c == QLatin1Char('['))
            ++depth;
        else if ((c == QLatin1Char(')') || c == QLatin1Char(']')) && depth > 0)
            --depth;
        if (c == QLatin1Char(';') && depth == 0)
            finish(i);
    }
    finish(n);
    return pieces;
}

// The pieces of a definition ("{ ... }" or a bare body).
QList<DeclarationPiece> DefinitionPieces(const QString &definition)
{
    QString body = definition.trimmed();
    if (body.startsWith(QLatin1Char('{'))) {
        body.remove(0, 1);
        if (body.endsWith(QLatin1Char('}')))
            body.chop(1);
    }
    return BodyPieces(body, 0);
}

// The row a piece shows as; false for a piece that is none (a note, text without a name).
bool PieceRow(const DeclarationPiece &piece, DeclarationRow &row)
{
    if (!piece.comment)
        return readPiece(piece.text, true, row);
    QString inner = piece.text.mid(2);
    if (inner.endsWith(QLatin1String("*/")))
        inner.chop(2);
    inner = inner.trimmed();
    if (inner.endsWith(QLatin1Char(';')))
        inner.chop(1);
    return !inner.contains(QLatin1Char(';')) && readPiece(inner, false, row);
}

// The places of rows with these names in the order of the reference rows, as InOrderOf puts them:
// the indexes of the names, in their new order. A null name stands after everything.
std::vector<qsizetype> OrderOf(const QStringList &names, const QList<DeclarationRow> &reference)
{
    // Where each name stands in the reference, by occurrence.
    QHash<QString, QList<qsizetype>> places;
    for (qsizetype i = 0; i < reference.size(); ++i)
        places[reference.at(i).name.trimmed().toLower()].append(i);
    QHash<QString, qsizetype> seen;
    const qsizetype after = reference.size();
    const qsizetype none = -1;
    std::vector<qsizetype> place(std::size_t(names.size()), none);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i).isNull()) {
            place[std::size_t(i)] = after + 1;
            continue;
        }
        const QString name = names.at(i).trimmed().toLower();
        const qsizetype occurrence = seen[name]++;
        const auto own = places.constFind(name);
        if (own != places.constEnd() && occurrence < own->size()) {
            place[std::size_t(i)] = own->at(occurrence);
            continue;
        }
        // A longhand of a shorthand the reference wrote: margin-top from margin, border-top-width
        // from border-top or border.
        QString shorthand = name;
        for (qsizetype dash = shorthand.lastIndexOf(QLatin1Char('-'));
             dash > 0 && place[std::size_t(i)] == none; dash = shorthand.lastIndexOf(QLatin1Char('-'))) {
            shorthand.truncate(dash);
            const auto from = places.constFind(shorthand);
            if (from != places.constEnd())
                place[std::size_t(i)] = from->first();
        }
    }
    // A name the reference does not hold stands where its own order puts it: right before the next
    // one that the reference places (at the end when none follows).
    std::vector<std::tuple<qsizetype, int, qsizetype>> keys; // (place, new before placed, own place)
    keys.reserve(std::size_t(names.size()));
    qsizetype next = after;
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        const qsizetype p = place[std::size_t(i)];
        if (p == none) {
            keys.emplace_back(next, 0, i);
        } else {
            keys.emplace_back(p, 1, i);
            if (p <= after)
                next = p;
        }
    }
    std::sort(keys.begin(), keys.end());
    std::vector<qsizetype> order;
    order.reserve(keys.size());
    for (const auto &key : keys)
        order.push_back(std::get<2>(key));
    return order;
}

} // namespace

QList<DeclarationPiece> LinePieces(const QString &text)
{
    QList<DeclarationPiece> pieces;
    qsizetype at = 0;
    while (at <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), at);
        if (end < 0)
            end = text.size();
        pieces += BodyPieces(text.mid(at, end - at), at);
        at = end + 1;
    }
    return pieces;
}

bool SplitDeclaration(const DeclarationPiece &piece, QString &name, QString &value)
{
    if (piece.comment)
        return false;
    const qsizetype colon = piece.text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    name = piece.text.left(colon).trimmed();
    value = piece.text.mid(colon + 1).trimmed();
    return !name.isEmpty();
}

TypedWord TypedWordAt(const QString &line, qsizetype caret)
{
    TypedWord typed;
    caret = std::clamp<qsizetype>(caret, 0, line.size());
    const QStringView before = QStringView(line).left(caret);
    const qsizetype declarationStart = before.lastIndexOf(QLatin1Char(';')) + 1;
    const QStringView declaration = before.mid(declarationStart);
    const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
    typed.inValue = colon >= 0;
    if (typed.inValue) {
        // A note before the name is no part of it.
        QStringView property = declaration.left(colon);
        const qsizetype noteEnd = property.lastIndexOf(QLatin1String("*/"));
        if (noteEnd >= 0)
            property = property.mid(noteEnd + 2);
        typed.property = property.trimmed().toString();
    }
    // A value's word ends at a space or a comma; var( and the rest of a function stay in it.
    qsizetype start = caret;
    while (start > declarationStart) {
        const QChar c = line.at(start - 1);
        if (c.isSpace() || c == QLatin1Char(':') || (typed.inValue && c == QLatin1Char(',')))
            break;
        --start;
    }
    typed.start = start;
    typed.word = line.mid(start, caret - start);
    return typed;
}

QList<DeclarationRow> ReadDeclarationRows(const QString &definition)
{
    QList<DeclarationRow> rows;
    for (const DeclarationPiece &piece : DefinitionPieces(definition)) {
        DeclarationRow row;
        if (PieceRow(piece, row))
            rows.append(row);
    }
    return rows;
}

QString ArrangeDeclarations(const QString &composed, const QList<DeclarationRow> &reference, int layout)
{
    // A note or other piece that is no row goes with the row after it; those after the last row
    // stay at the end.
    struct Group {
        QList<DeclarationPiece> pieces;
        QString name;
    };
    QList<Group> groups(1);
    for (const DeclarationPiece &piece : DefinitionPieces(composed)) {
        groups.last().pieces.append(piece);
        DeclarationRow row;
        if (PieceRow(piece, row)) {
            groups.last().name = row.name;
            groups.append(Group());
        }
    }
    if (groups.last().pieces.isEmpty())
        groups.removeLast();
    QStringList names;
    for (const Group &group : std::as_const(groups))
        names.append(group.name);
    const std::vector<qsizetype> order = OrderOf(names, reference);
    if (std::is_sorted(order.begin(), order.end()))
        return composed;
    const DefinitionLayout wrapping = LayoutOf(layout);
    QString out = wrapping.open;
    for (const qsizetype g : order) {
        const Group &group = groups.at(g);
        bool first = true;
        for (const DeclarationPiece &piece : group.pieces) {
            // A declaration's notes stay on its line, as the composer writes them; the notes after
            // the last declaration stand as they are.
            if (first || group.name.isEmpty())
                out += wrapping.separator;
            else
                out += QLatin1Char(' ');
            first = false;
            out += piece.text;
            if (!piece.comment)
                out += QLatin1Char(';');
        }
    }
    return out + wrapping.close;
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
    QStringList names;
    names.reserve(rows.size());
    for (const DeclarationRow &row : rows)
        names.append(row.name.isNull() ? QLatin1String("") : row.name);
    QList<DeclarationRow> ordered;
    ordered.reserve(rows.size());
    for (const qsizetype i : OrderOf(names, reference))
        ordered.append(rows.at(i));
    return ordered;
}

bool CanSwitchOff(const DeclarationRow &row)
{
    return !DeclarationText(row).contains(QLatin1String("*/"));
}

QString WriteDeclarationRows(const QList<DeclarationRow> &rows, const QString &notesFrom)
{
    // The notes of the earlier definition, each with the row it stood before (by name and
    // occurrence), in the order they were written; those after the last row stand at the end.
    struct Notes {
        QStringList notes;
        bool written = false;
    };
    QList<Notes> notes;
    QHash<QString, qsizetype> notesOf; // row -> its place in notes
    QStringList notesAtEnd;
    QHash<QString, int> seen;
    const auto keyOf = [&seen](const QString &name) {
        const QString lower = name.trimmed().toLower();
        return lower + QLatin1Char('#') + QString::number(seen[lower]++);
    };
    for (const DeclarationPiece &piece : DefinitionPieces(notesFrom)) {
        DeclarationRow row;
        if (PieceRow(piece, row)) {
            const QString key = keyOf(row.name);
            if (!notesAtEnd.isEmpty()) {
                notesOf.insert(key, notes.size());
                notes.append({ notesAtEnd });
            }
            notesAtEnd.clear();
        } else if (piece.text.contains(QLatin1String("/*"))) {
            notesAtEnd.append(piece.comment ? piece.text : piece.text + QLatin1Char(';'));
        }
    }
    seen.clear();
    QString out = QStringLiteral("{");
    for (const DeclarationRow &row : rows) {
        if (row.name.trimmed().isEmpty())
            continue;
        const auto own = notesOf.constFind(keyOf(row.name));
        if (own != notesOf.constEnd()) {
            Notes &n = notes[*own];
            for (const QString &note : std::as_const(n.notes))
                out += QLatin1Char(' ') + note;
            n.written = true;
        }
        const QString declaration = DeclarationText(row);
        const bool on = row.enabled || !CanSwitchOff(row);
        out += QLatin1Char(' ')
            + (on ? declaration : QStringLiteral("/* ") + declaration + QStringLiteral(" */"));
    }
    // The notes of rows that are gone are kept too, at the end.
    for (const Notes &n : std::as_const(notes)) {
        if (!n.written) {
            for (const QString &note : n.notes)
                out += QLatin1Char(' ') + note;
        }
    }
    for (const QString &note : std::as_const(notesAtEnd))
        out += QLatin1Char(' ') + note;
    out += QStringLiteral(" }");
    return out;
}

} // namespace corvanel
