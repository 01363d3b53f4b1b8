#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

// What the operator reads of the display settings, on the panel and on the
// remote page alike: each setting's name, the unit after its figure, and the
// notice of the message's limit. The panel reads them from the scene's
// singleton SettingLabels (module Kolven.Model), the remote page from the
// display's state; neither writes them itself.
class SettingLabels : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The setting's label as it stands before its control: "Taille de
    // police :" before a value or a field it introduces, "Club" beside a
    // check box. Empty, with a warning, for a key that has no label.
    Q_INVOKABLE static QString label(const QString &key);
    // The name alone ("Taille de police"), for what speaks of the setting
    // rather than standing before it.
    Q_INVOKABLE static QString name(const QString &key);
    // The figure as the operator reads it, followed by the setting's unit:
    // "90%", "5 lignes", "143"; or the name the table gives the value
    // ("auto").
    Q_INVOKABLE static QString valueText(const QString &key, int figure);
    // Why the message field takes no more characters.
    Q_INVOKABLE static QString marqueeLimitNotice();

    // Every label by its setting's key: {"label", "name", "unit"}; the
    // message's notice under "marquee": {"limitNotice"}. What the remote
    // page writes; the same few hundred bytes whatever the display holds.
    static QJsonObject json();
};
