#pragma once

#include <QString>

// Shared text helpers. Positions are 1-based and 0 means "not found", as everywhere in Corvanel's
// text logic. Trimming removes spaces (code 32) only.
namespace corvanel {

QString NewLine(); // CR LF
qsizetype CountOccurrences(const QString &text, const QString &sought);
QString RemoveOccurrences(const QString &text, const QString &sought, bool all);
bool IsNonNameChar(const QString &c);
qint32 HexToColour(const QString &text);
void BackslashesToSlashes(QString &text);
void WhitespaceToSpaces(QString &text);
QString EscapeUrl(const QString &text);

// Upper-cases each character on its own, so the copy has the original's length and positions found
// in it apply to the original (tag searches in HTML and style sheet text).
QString UpperSameLength(const QString &text);
// Trims spaces (code 32) only, at both ends.
QString TrimSpaces(const QString &text);
// The same on a view: the trimmed part of the text, no copy made.
QStringView TrimSpacesView(QStringView text);
// 1-based search helpers: position of sought at or after start (1-based), 0 when absent.
qsizetype InStr(qsizetype start, const QString &text, const QString &sought);
qsizetype InStr(const QString &text, const QString &sought);
// Position of the last occurrence, 0 when absent.
qsizetype InStrRev(const QString &text, const QString &sought);
// 1-based substring: Mid(text, start, length); length < 0 means to the end.
QString Mid(const QString &text, qsizetype start, qsizetype length = -1);

} // namespace corvanel
