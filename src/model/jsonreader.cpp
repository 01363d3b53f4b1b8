/*
 * Reads values out of a JSON object by key, and gives the caller's fallback, or an empty
 * container, when the value has another type. No conversion between strings, numbers and booleans
 * takes place, except in shownLabel(), which writes whole numbers as text. Range checks come
 * before any cast to int.
 */
#include "jsonreader.h"

#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

constexpr double kIntMin = std::numeric_limits<int>::min();
constexpr double kIntMax = std::numeric_limits<int>::max();

bool fitsInInt(double d)
{
    // Both bounds are exact as doubles. NaN fails the comparisons and so never reaches a cast.
    return d >= kIntMin && d <= kIntMax;
}

} // namespace

QString JsonReader::text(QLatin1String key, const QString &fallback) const
{
    const QJsonValue v = m_object.value(key);
    return v.isString() ? v.toString() : fallback;
}

QString JsonReader::shownText(QLatin1String key, const QString &fallback) const
{
    return shown(text(key, fallback));
}

QString JsonReader::shownLabel(QLatin1String key, const QString &fallback) const
{
    const QJsonValue v = m_object.value(key);
    if (v.isString())
        return shown(v.toString());
    // 2 becomes "2"; 2.5 takes the fallback, which is returned uncut, whereas shownText() cuts its
    // fallback too.
    return isWhole(v) ? QString::number(static_cast<int>(v.toDouble())) : fallback;
}

QString JsonReader::shown(const QString &text)
{
    // The size counts UTF-16 units. A longer text whose unit 999 opens a surrogate pair is cut to
    // 999 units instead of 1000.
    if (text.size() <= kMaxShownLength)
        return text;
    // Never keep half of a surrogate pair.
    const int length =
        text.at(kMaxShownLength - 1).isHighSurrogate() ? kMaxShownLength - 1 : kMaxShownLength;
    return text.left(length);
}

int JsonReader::whole(QLatin1String key, int fallback) const
{
    return wholeValue(m_object.value(key), fallback);
}

int JsonReader::wholeValue(const QJsonValue &value, int fallback)
{
    return isWhole(value) ? static_cast<int>(value.toDouble()) : fallback;
}

bool JsonReader::isWhole(const QJsonValue &value)
{
    if (!value.isDouble())
        return false;
    const double d = value.toDouble();
    // 3.0 passes, 3.5 does not, and 1e10 fails the range test.
    return fitsInInt(d) && std::trunc(d) == d;
}

int JsonReader::truncated(QLatin1String key, int fallback) const
{
    const QJsonValue v = m_object.value(key);
    if (!v.isDouble())
        return fallback;
    // Truncated before the range test, so 2147483647.9 still reads as 2147483647, and -0.5 as 0.
    const double t = std::trunc(v.toDouble());
    // Converting an out-of-range double to int is undefined: such a score
    // cannot be shown anyway, so it reads as missing.
    if (!fitsInInt(t))
        return fallback;
    return static_cast<int>(t);
}

bool JsonReader::truth(QLatin1String key, bool fallback) const
{
    const QJsonValue v = m_object.value(key);
    return v.isBool() ? v.toBool() : fallback;
}

QJsonArray JsonReader::array(QLatin1String key) const
{
    return m_object.value(key).toArray();
}

QJsonObject JsonReader::object(QLatin1String key) const
{
    return m_object.value(key).toObject();
}
