#pragma once

#include <QString>

namespace corvanel {

// The two attributes of a style sheet's opening STYLE tag that the properties dialog edits.
struct StyleHeaderFields {
    QString type;
    QString title;
};

// The value of an attribute, given the header text that follows its "name=": a double-quoted value
// runs to the next double quote (or to the end); an unquoted one to the first space, carriage return
// or vertical tab (or to the end). A ">" ends neither.
QString ReadHeaderValue(const QString &t);

// Reads "type=" and "title=" (exact, lower case) out of a header; absent ones give "text/css" and
// "A Style Sheet". The references &amp; &lt; &gt; and &quot; stand for their characters.
StyleHeaderFields ParseStyleHeader(const QString &header);

// <style type="..." title="...">, with &, <, > and " in the values written as references.
QString ComposeStyleHeader(const StyleHeaderFields &fields);

} // namespace corvanel
