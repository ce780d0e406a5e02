#include "core/PreviewPageChoices.h"

#include "core/SettingKeys.h"
#include "core/colSettings.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace corvanel {

namespace {

QJsonObject choices(const colSettings &settings)
{
    const QJsonDocument json = QJsonDocument::fromJson(settings.Item(SettingKeys::PreviewPages).toUtf8());
    // A value that is not an object (edited by hand, or damaged) holds no choice.
    return json.isObject() ? json.object() : QJsonObject();
}

} // namespace

QString PreviewPageChoices::PageFor(const colSettings &settings, const QString &sheetPath)
{
    if (sheetPath.isEmpty())
        return {};
    return choices(settings).value(sheetPath).toString();
}

void PreviewPageChoices::SetPageFor(colSettings &settings, const QString &sheetPath, const QString &pagePath)
{
    if (sheetPath.isEmpty())
        return;
    QJsonObject all = choices(settings);
    for (auto it = all.begin(); it != all.end();) {
        if (it.key() != sheetPath && !QFileInfo::exists(it.key()))
            it = all.erase(it);
        else
            ++it;
    }
    if (pagePath.isEmpty())
        all.remove(sheetPath);
    else
        all.insert(sheetPath, pagePath);
    settings.Add(SettingKeys::PreviewPages,
                 all.isEmpty() ? QString()
                               : QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact)));
}

} // namespace corvanel
