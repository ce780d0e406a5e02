#pragma once

#include <QList>
#include <QString>

namespace corvanel {

// One declaration of a definition as the entry editor's Declarations page shows it. An unticked
// row is kept in the definition as a comment in its place ("/* name: value; */"), as a browser's
// style inspector keeps a switched-off declaration, and ticking it restores the declaration.
struct DeclarationRow {
    bool enabled = true;
    QString name;
    QString value; // without "!important"
    bool important = false;

    bool operator==(const DeclarationRow &o) const
    {
        return enabled == o.enabled && name == o.name && value == o.value && important == o.important;
    }
};

// A piece of declaration text: a declaration as written (without its ";"), or a comment that
// stands alone before a declaration or between two; where it stands in the text it was read from.
struct DeclarationPiece {
    qsizetype start = 0;
    qsizetype length = 0;
    QString text;
    bool comment = false;
};

// The pieces of a text that holds one declaration a line, as the entry editor's "Other declarations"
// box does: a line break ends a declaration, and so does a ";" outside strings, comments and
// parentheses. Blank pieces are left out.
QList<DeclarationPiece> LinePieces(const QString &text);
// The name and value of a piece that is a declaration ("name: value", the name not empty).
bool SplitDeclaration(const DeclarationPiece &piece, QString &name, QString &value);

// The word being typed at a caret in a line of declarations ("color: li|"): where it starts in the
// line, the word itself, and whether it is a value (after the ":" of its declaration) and of which
// property, or a property name.
struct TypedWord {
    qsizetype start = 0;
    QString word;
    bool inValue = false;
    QString property;
};
TypedWord TypedWordAt(const QString &line, qsizetype caret);

// The declarations of a definition ("{ a: b; /* c: d; */ }" or a bare body), in their order: every
// declaration, and every comment that holds one declaration as an unticked row. Other comments and
// pieces without a ':' are no rows. Semicolons inside strings, comments and parentheses
// (url(data:...;...)) do not end a declaration.
QList<DeclarationRow> ReadDeclarationRows(const QString &definition);

// The rows in the order of the reference rows (the entry as written, or as the user last arranged
// it): the k-th row of a name stands where the k-th of that name stands there; a longhand the
// reference writes as its shorthand stands where the shorthand stood (margin-top where margin
// was); a row the reference does not hold stands right before the next row that it places, as the
// rows' own order has it (at the end when none follows).
QList<DeclarationRow> InOrderOf(const QList<DeclarationRow> &rows, const QList<DeclarationRow> &reference);

// The composed definition (in layout, as DefinitionComposer writes it) with its declarations in the
// order of the reference rows, as InOrderOf puts rows; a note goes with the declaration after it.
// The composed text itself when that order is its own; else written anew in the layout.
QString ArrangeDeclarations(const QString &composed, const QList<DeclarationRow> &reference, int layout);

// Whether the row can be kept as a comment: not when its text holds "*/", which would end the
// comment early and leave the rest of the declaration outside it.
bool CanSwitchOff(const DeclarationRow &row);

// The definition the rows make, in braces, one declaration after another; rows without a name are
// left out. A row that cannot be kept as a comment is written on, whatever its tick. The notes of
// notesFrom (comments that are no rows: "/* IE9 */") are kept, each before the row it stood before
// there; the notes of rows that are gone, and those after the last row, at the end.
QString WriteDeclarationRows(const QList<DeclarationRow> &rows, const QString &notesFrom = QString());

} // namespace corvanel
