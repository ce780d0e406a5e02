#pragma once

// What the fuzz targets share: turning the fuzzer's bytes into texts, prompts that answer as planned,
// a page's collected styles, and a check that stops the run with a message.

#include "core/TextFile.h"
#include "core/UserPrompts.h"
#include "html/StyleLookup.h"

#include <QString>
#include <QStringList>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace corvanel::fuzz {

[[noreturn]] inline void fail(const char *what, const QString &detail = QString())
{
    // A NUL in the detail would end it early: it is shown as "\0".
    QString shown = detail;
    shown.replace(QChar(0), QLatin1String("\\0"));
    std::fprintf(stderr, "\nCHECK FAILED: %s\n%s\n", what, qPrintable(shown));
    std::abort();
}

#define FUZZ_CHECK(cond, detail)                                                                             \
    do {                                                                                                     \
        if (!(cond))                                                                                         \
            ::corvanel::fuzz::fail(#cond, detail);                                                           \
    } while (0)

// The text of some bytes: as a file is read (UTF-8 or Windows-1252), or, for one input in two, as
// raw UTF-16 code units, which also gives lone surrogates and every control character, as a pasted
// text may hold them. The mode is taken from the end of the data, so seed files keep their text.
inline QString textFromBytes(const std::string &bytes, bool rawUtf16)
{
    if (!rawUtf16)
        return DecodeText(QByteArray(bytes.data(), qsizetype(bytes.size())), nullptr);
    QString text(qsizetype(bytes.size() / 2), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(static_cast<unsigned char>(bytes[2 * i])
                                 | (static_cast<unsigned char>(bytes[2 * i + 1]) << 8)));
    return text;
}

inline QString takeText(FuzzedDataProvider &fdp, bool rawUtf16, size_t maxBytes)
{
    return textFromBytes(fdp.ConsumeRandomLengthString(maxBytes), rawUtf16);
}

inline QString takeRest(FuzzedDataProvider &fdp, bool rawUtf16)
{
    return textFromBytes(fdp.ConsumeRemainingBytesAsString(), rawUtf16);
}

// Answers every Yes/No question with the planned answer and counts the messages.
class AnsweringPrompts final : public UserPrompts {
public:
    explicit AnsweringPrompts(bool yes) : m_yes(yes) { }

    int messages = 0;
    QStringList titles;

    PromptAnswer message(const QString &, const QString &title, PromptIcon, PromptButtons buttons) override
    {
        ++messages;
        titles << title;
        if (buttons == PromptButtons::YesNo || buttons == PromptButtons::YesNoCancel)
            return m_yes ? PromptAnswer::Yes : PromptAnswer::No;
        return PromptAnswer::Ok;
    }
    void beep() override { }
    FileChooserResult chooseOpenFile(const FileChooserRequest &) override { return {}; }
    FileChooserResult chooseSaveFile(const FileChooserRequest &) override { return {}; }

private:
    bool m_yes;
};

// A page's collected styles: names in order; the definition of the first entry of a name, letter
// case ignored.
class ListedStyles final : public StyleLookup {
public:
    void add(const QString &name, const QString &definition)
    {
        m_names << name;
        m_definitions << definition;
    }
    qsizetype StyleCount() const override { return m_names.size(); }
    QString StyleName(qsizetype index) const override { return m_names.value(index - 1); }
    QString StyleDefinition(const QString &name) const override
    {
        for (qsizetype i = 0; i < m_names.size(); ++i)
            if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return m_definitions.at(i);
        return QString();
    }

private:
    QStringList m_names;
    QStringList m_definitions;
};

} // namespace corvanel::fuzz
