#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The reading rules of results documents: every key is read as one expected
// JSON type; a key that is absent, null or of another type takes the default.
class JsonReader
{
public:
    explicit JsonReader(const QJsonObject &object)
        : m_object(object)
    {}

    // A JSON string.
    QString text(QLatin1String key, const QString &fallback) const;
    // A JSON string that the screen shows, cut to kMaxShownLength characters.
    QString shownText(QLatin1String key, const QString &fallback) const;
    // A shown text sent either as a JSON string or as a whole number (a rank:
    // "2ex" or 2), written as sent.
    QString shownLabel(QLatin1String key, const QString &fallback) const;
    // A JSON number that is a whole number within the signed 32-bit range.
    int whole(QLatin1String key, int fallback) const;
    // Any JSON number, truncated toward zero. A value whose truncation does not
    // fit in an int reads as the fallback.
    int truncated(QLatin1String key, int fallback) const;
    // JSON true or false.
    bool truth(QLatin1String key, bool fallback) const;
    QJsonArray array(QLatin1String key) const;
    QJsonObject object(QLatin1String key) const;

    // No line of the big screen holds more than a few hundred characters; a
    // text of megabytes would make the scene graph copy it for minutes.
    static constexpr int kMaxShownLength = 1000;
    static QString shown(const QString &text);

    // The rule for whole numbers, for array elements that are read one by one.
    static int wholeValue(const QJsonValue &value, int fallback);

private:
    static bool isWhole(const QJsonValue &value);

    QJsonObject m_object;
};
