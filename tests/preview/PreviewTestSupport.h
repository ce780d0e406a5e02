#pragma once

#include "preview/PagePreview.h"
#include "preview/PreviewSources.h"

#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace corvanel::testing {

// Open documents by path, as the host would give them.
class FakeSources : public PreviewSources {
public:
    std::optional<QString> OpenDocumentText(const QString &path) const override
    {
        ++asked;
        const auto it = texts.constFind(path);
        if (it == texts.constEnd())
            return std::nullopt;
        return *it;
    }
    // The document of path now holds text; the previews are told.
    void change(const QString &path, const QString &text)
    {
        texts.insert(path, text);
        emit documentChanged(path);
    }

    QHash<QString, QString> texts;
    mutable int asked = 0;
};

// Writes text to a file of the folder and gives its path.
inline QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        ADD_FAILURE() << "cannot write " << path.toStdString();
    file.write(bytes);
    return path;
}

// Waits for the preview's next finished load; false when none came within the time.
inline bool WaitForLoad(PagePreview &preview, int timeoutMs = 15000)
{
    QSignalSpy loaded(&preview, &PagePreview::pageLoaded);
    return loaded.wait(timeoutMs) && loaded.first().first().toBool();
}

// The result of a script run in the preview's page.
inline QVariant Evaluate(PagePreview &preview, const QString &script)
{
    QVariant result;
    bool done = false;
    QEventLoop loop;
    preview.RunScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
        loop.quit();
    });
    if (!done) {
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return result;
}

inline QString ColourOf(PagePreview &preview, const QString &id)
{
    return Evaluate(preview, QStringLiteral("getComputedStyle(document.getElementById('%1')).color").arg(id))
        .toString();
}

} // namespace corvanel::testing
