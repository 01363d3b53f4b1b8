/*
 * Turns the JSON body of a settings change into a map of checked values, or into one French
 * message saying why it is refused. parse() gives each member of the object to checkMember(),
 * which looks its name up in RemoteSetting and picks the check for its kind. The checks share a
 * convention: an empty string means the value was added to `changes`, other text is the refusal.
 */
#include "settingsrequest.h"

#include "model/contentfilter.h"
#include "model/displaysettings.h"
#include "model/jsonreader.h"
#include "remotesetting.h"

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

QString checkNumber(const QString &name, const QJsonValue &value, const IntSetting &limits,
                    QVariantMap &changes)
{
    const double number = value.toDouble();
    if (!value.isDouble() || !std::isfinite(number) || std::trunc(number) != number)
        return QStringLiteral("%1 : nombre entier attendu").arg(name);
    // The range is tested on the double, before the casts below: 1e300 stops here and does not
    // reach a conversion to an integer that cannot hold it.
    if (number < limits.minimum || number > limits.maximum)
        return QStringLiteral("%1 : valeur hors limites (de %2 à %3)")
            .arg(name)
            .arg(limits.minimum)
            .arg(limits.maximum);
    // The panel's buttons reach only the values a whole number of steps
    // from the lowest.
    if (!limits.isOnStep(qint64(number)))
        return QStringLiteral("%1 : valeur hors des pas de %2 (depuis %3)")
            .arg(name)
            .arg(limits.step)
            .arg(limits.minimum);
    changes.insert(name, int(number));
    return {};
}

QString checkText(const QString &name, const QJsonValue &value, int maxLength, QVariantMap &changes)
{
    if (!value.isString())
        return QStringLiteral("%1 : texte attendu").arg(name);
    const QString text = value.toString();
    // The length counts UTF-16 units, so a character outside the basic plane takes two. An empty
    // text is accepted.
    if (text.size() > maxLength)
        return QStringLiteral("%1 : texte trop long (%2 caractères au plus)")
            .arg(name)
            .arg(maxLength);
    changes.insert(name, text);
    return {};
}

QString checkList(const QString &name, const QJsonValue &value, const RemoteSetting &setting,
                  QVariantMap &changes)
{
    if (!value.isArray())
        return QStringLiteral("%1 : liste de textes attendue").arg(name);
    const QJsonArray array = value.toArray();
    // Repeated items count here, before they are dropped: with a `maxSize` of 2, ["a", "b", "a"]
    // is refused although two distinct texts remain.
    if (array.size() > setting.maxSize)
        return QStringLiteral("%1 : %2 éléments au plus").arg(name).arg(setting.maxSize);
    const bool types = setting.kind == RemoteSetting::Kind::DocumentTypeList;
    QStringList list;
    for (const QJsonValue &item : array) {
        // A category is named as the screen shows it, cut to the shown length.
        const QString text = item.toString();
        if (!item.isString() || text.isEmpty() || text.size() > JsonReader::kMaxShownLength)
            return QStringLiteral("%1 : liste de textes non vides attendue").arg(name);
        if (types && !ContentFilter::isDocumentType(text))
            return QStringLiteral("%1 : type inconnu « %2 »").arg(name, text);
        // A repeated text is dropped without a refusal and the first one keeps its place: ["a",
        // "b", "a"] becomes a, b.
        if (!list.contains(text))
            list.append(text);
    }
    changes.insert(name, list);
    return {};
}

// Checks one member; on success stores the value in `changes`.
QString checkMember(const QString &name, const QJsonValue &value, QVariantMap &changes)
{
    const RemoteSetting *setting = RemoteSetting::writable(name);
    // The name comes from the request and can be of any length, so the message quotes its first
    // 100 characters at most.
    if (!setting)
        return QStringLiteral("Réglage inconnu : %1").arg(name.left(100));
    switch (setting->kind) {
    case RemoteSetting::Kind::Number:
        // `limits` can be dereferenced because the table gives them to each setting of kind
        // Number.
        return checkNumber(name, value, *setting->limits, changes);
    case RemoteSetting::Kind::Switch:
        if (!value.isBool())
            return QStringLiteral("%1 : true ou false attendu").arg(name);
        changes.insert(name, value.toBool());
        return {};
    case RemoteSetting::Kind::Text:
        return checkText(name, value, setting->maxSize, changes);
    case RemoteSetting::Kind::TextList:
    case RemoteSetting::Kind::DocumentTypeList:
        return checkList(name, value, *setting, changes);
    }
    return {};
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
        // The first refusal ends the walk, and refused() returns an empty map, so values already
        // accepted from earlier members are dropped with it.
        if (!problem.isEmpty())
            return refused(problem);
    }
    return result;
}
