#include "settingsrequest.h"

#include "controller/displaysettings.h"
#include "model/contentfilter.h"
#include "model/jsonreader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <cmath>

namespace {

using Result = SettingsRequest::Result;

Result refused(const QString &message)
{
    return Result{{}, message};
}

const IntSetting *intSetting(const QString &name)
{
    static const IntSetting *const settings[] = {
        &DisplaySettings::speed, &DisplaySettings::rowHeight, &DisplaySettings::fontRatio,
        &DisplaySettings::advertLineCount};
    for (const IntSetting *setting : settings) {
        if (name == QLatin1String(setting->key))
            return setting;
    }
    return nullptr;
}

bool isSwitch(const QString &name)
{
    static const QStringList switches = {QString::fromLatin1(DisplaySettings::positionChecked.key),
                                         QString::fromLatin1(DisplaySettings::progressChecked.key),
                                         QString::fromLatin1(DisplaySettings::trendChecked.key),
                                         QString::fromLatin1(DisplaySettings::clubChecked.key),
                                         QString::fromLatin1(DisplaySettings::displayMarquee.key),
                                         QString::fromLatin1(DisplaySettings::displayAdvert.key),
                                         QString::fromLatin1(DisplaySettings::fullScreen.key),
                                         QStringLiteral("pinned")};
    return switches.contains(name);
}

// Checks one member; on success stores the value in `changes`.
QString checkMember(const QString &name, const QJsonValue &value, QVariantMap &changes)
{
    if (const IntSetting *setting = intSetting(name)) {
        const double number = value.toDouble();
        if (!value.isDouble() || !std::isfinite(number) || std::trunc(number) != number)
            return QStringLiteral("%1 : nombre entier attendu").arg(name);
        if (number < setting->minimum || number > setting->maximum)
            return QStringLiteral("%1 : valeur hors limites (de %2 à %3)")
                .arg(name)
                .arg(setting->minimum)
                .arg(setting->maximum);
        // The panel's buttons reach only the values a whole number of steps
        // from the lowest.
        if ((int(number) - setting->minimum) % setting->step != 0)
            return QStringLiteral("%1 : valeur hors des pas de %2 (depuis %3)")
                .arg(name)
                .arg(setting->step)
                .arg(setting->minimum);
        changes.insert(name, int(number));
        return {};
    }
    if (isSwitch(name)) {
        if (!value.isBool())
            return QStringLiteral("%1 : true ou false attendu").arg(name);
        changes.insert(name, value.toBool());
        return {};
    }
    if (name == QLatin1String("marquee")) {
        if (!value.isString())
            return QStringLiteral("%1 : texte attendu").arg(name);
        const QString text = value.toString();
        if (text.size() > JsonReader::kMaxShownLength)
            return QStringLiteral("%1 : texte trop long (%2 caractères au plus)")
                .arg(name)
                .arg(JsonReader::kMaxShownLength);
        changes.insert(name, text);
        return {};
    }
    const bool types = name == QLatin1String(DisplaySettings::shownDocumentTypes.key);
    if (types || name == QLatin1String(DisplaySettings::shownCategories.key)) {
        if (!value.isArray())
            return QStringLiteral("%1 : liste de textes attendue").arg(name);
        const QJsonArray array = value.toArray();
        const int maxCount = types ? DisplaySettings::shownDocumentTypes.maxCount
                                   : DisplaySettings::shownCategories.maxCount;
        if (array.size() > maxCount)
            return QStringLiteral("%1 : %2 éléments au plus").arg(name).arg(maxCount);
        QStringList list;
        for (const QJsonValue &item : array) {
            // A category is named as the screen shows it, cut to the shown length.
            const QString text = item.toString();
            if (!item.isString() || text.isEmpty() || text.size() > JsonReader::kMaxShownLength)
                return QStringLiteral("%1 : liste de textes non vides attendue").arg(name);
            if (types && !ContentFilter::isDocumentType(text))
                return QStringLiteral("%1 : type inconnu « %2 »").arg(name, text);
            if (!list.contains(text))
                list.append(text);
        }
        changes.insert(name, list);
        return {};
    }
    return QStringLiteral("Réglage inconnu : %1").arg(name.left(100));
}

} // namespace

SettingsRequest::Result SettingsRequest::parse(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return refused(QStringLiteral("Un objet JSON est attendu"));
    const QJsonObject object = document.object();
    if (object.isEmpty())
        return refused(QStringLiteral("Aucun réglage dans la requête"));
    Result result;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString problem = checkMember(it.key(), it.value(), result.changes);
        if (!problem.isEmpty())
            return refused(problem);
    }
    return result;
}
