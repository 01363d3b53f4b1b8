#include "settinglabels.h"

#include "displaysettings.h"

#include <QDebug>

namespace {

namespace DS = DisplaySettings;

// Whether the label introduces what follows it (a value between its
// buttons, a text field, a picture) and so ends with " :", or names the
// check box it stands beside.
enum class Ending { None, Colon };

struct Entry
{
    const char *key;
    const char *name; // UTF-8
    const char *unit; // UTF-8, written right after the figure, spacing included
    Ending ending;
};

const Entry kTable[] = {
    {DS::speed.key, "Vitesse de défilement", "", Ending::Colon},
    {DS::rowHeight.key, "Hauteur des lignes", "", Ending::Colon},
    {DS::fontRatio.key, "Taille de police", "%", Ending::Colon},
    {DS::screenMargin.key, "Marge d'écran", "%", Ending::Colon},
    {DS::highlightSeconds.key, "Durée du surlignage", " s", Ending::Colon},
    {DS::progressChecked.key, "Progression", "", Ending::None},
    {DS::trendChecked.key, "Smileys", "", Ending::None},
    {DS::positionChecked.key, "Position", "", Ending::None},
    {DS::clubChecked.key, "Club", "", Ending::None},
    {DS::fullScreen.key, "Plein écran", "", Ending::None},
    {DS::keepScreenOn.key, "Garder l'écran allumé", "", Ending::None},
    {DS::displayMarquee.key, "Faire défiler ce message", "", Ending::Colon},
    {DS::displayAdvert.key, "Afficher ce bandeau d'annonce à chaque boucle", "", Ending::Colon},
    {DS::advertLineCount.key, "Hauteur", " lignes", Ending::Colon},
};

QString labelOf(const Entry &entry)
{
    const QString name = QString::fromUtf8(entry.name);
    return entry.ending == Ending::Colon ? name + QStringLiteral(" :") : name;
}

// The entry of `key`; none, with a warning that names the key, for a
// setting nobody gave a label: a misspelt key in the scene shows in the log.
const Entry *find(const QString &key)
{
    for (const Entry &entry : kTable) {
        if (key == QLatin1String(entry.key))
            return &entry;
    }
    qWarning().noquote() << QStringLiteral("No label for the setting \"%1\"").arg(key.left(100));
    return nullptr;
}

} // namespace

QString SettingLabels::label(const QString &key)
{
    const Entry *entry = find(key);
    return entry ? labelOf(*entry) : QString();
}

QString SettingLabels::name(const QString &key)
{
    const Entry *entry = find(key);
    return entry ? QString::fromUtf8(entry->name) : QString();
}

QString SettingLabels::valueText(const QString &key, int figure)
{
    const Entry *entry = find(key);
    return QString::number(figure) + (entry ? QString::fromUtf8(entry->unit) : QString());
}

QString SettingLabels::marqueeLimitNotice()
{
    return QStringLiteral("Message limité à %1 caractères").arg(DS::marquee.maxLength);
}

QJsonObject SettingLabels::json()
{
    QJsonObject labels;
    for (const Entry &entry : kTable) {
        labels.insert(QLatin1String(entry.key),
                      QJsonObject{{QStringLiteral("label"), labelOf(entry)},
                                  {QStringLiteral("name"), QString::fromUtf8(entry.name)},
                                  {QStringLiteral("unit"), QString::fromUtf8(entry.unit)}});
    }
    labels.insert(QLatin1String(DS::marquee.key),
                  QJsonObject{{QStringLiteral("limitNotice"), marqueeLimitNotice()}});
    return labels;
}
