#pragma once

#include "css/CssPropertyTable.h"

#include <QHash>
#include <QString>

#include <memory>

namespace corvanel {

// What a check of one declaration found.
struct CssCheckResult {
    enum Verdict {
        Valid, // the value matches the property's syntax
        NotJudged, // a custom property, or a value with var(), env(), attr() or an unknown function
        UnknownProperty, // the name is no property the table knows
        InvalidValue, // the value does not match; message says what was expected
    };
    Verdict verdict = Valid;
    QString message; // empty unless UnknownProperty or InvalidValue

    bool isFinding() const { return verdict == UnknownProperty || verdict == InvalidValue; }
};

// Judges CSS values by the CSS value definition syntax of the property table: juxtaposition, &&,
// ||, |, brackets (and [ ]!), the multipliers ? * + # {a,b} #{a,b}, the basic data types (<length>,
// <percentage>, <number>, <integer>, <string>, <url>, <custom-ident>, <color> and the rest), named
// value types and <'property'> references. Nothing is changed or refused: the result only says what
// was found. The work grows with the length of the value and the size of its syntax.
class CssValueChecker {
public:
    explicit CssValueChecker(const CssPropertyTable &table = CssPropertyTable::standard());
    ~CssValueChecker();
    CssValueChecker(const CssValueChecker &) = delete;
    CssValueChecker &operator=(const CssValueChecker &) = delete;

    // A declaration of a style rule. The value may end in "!important".
    CssCheckResult checkDeclaration(const QString &name, const QString &value) const;
    // A declaration directly inside an at-rule such as @font-face; a name that is no descriptor of
    // the rule is read as a property when the rule takes properties too (@page).
    CssCheckResult checkDescriptor(const QString &atRule, const QString &name, const QString &value) const;
    // Whether value matches syntax; NotJudged when it holds var() or an unknown function.
    CssCheckResult::Verdict matchSyntax(const QString &syntax, const QString &value) const;

    const CssPropertyTable &table() const { return m_table; }

    struct Node;

private:
    CssCheckResult checkUncached(const QString &name, const QString &value) const;
    CssCheckResult judge(const QString &subject, const QString &syntax, const QString &value) const;
    const Node *grammar(const QString &syntax) const;

    const CssPropertyTable &m_table;
    mutable QHash<QString, std::shared_ptr<Node>> m_grammars;
    // Style sheets repeat declarations ("display: flex" hundreds of times): each is judged once.
    mutable QHash<QString, CssCheckResult> m_results;
    friend class ValueMatcher;
};

} // namespace corvanel
