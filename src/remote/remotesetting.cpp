#include "remotesetting.h"

#include "controller/controller.h"
#include "controller/displaysettings.h"
#include "model/listmodel.h"

#include <QJsonArray>

namespace {

using Kind = RemoteSetting::Kind;
namespace DS = DisplaySettings;

RemoteSetting number(const IntSetting &setting, RemoteSetting::Reader read,
                     RemoteSetting::Writer write, RemoteSetting::Reader shown = nullptr,
                     RemoteSetting::Bound highest = nullptr)
{
    return {QLatin1String(setting.key), Kind::Number, &setting, 0, read, write, shown, highest};
}

RemoteSetting toggle(const BoolSetting &setting, RemoteSetting::Reader read,
                     RemoteSetting::Writer write)
{
    return {QLatin1String(setting.key), Kind::Switch, nullptr, 0, read, write};
}

RemoteSetting list(const ListSetting &setting, Kind kind, RemoteSetting::Reader read,
                   RemoteSetting::Writer write)
{
    return {QLatin1String(setting.key), kind, nullptr, setting.maxCount, read, write};
}

std::vector<RemoteSetting> makeTable()
{
    using C = Controller;
    using M = ListModel;
    using V = QVariant;
    return {
        number(
            DS::speed, [](const C &c, const M &) { return QJsonValue(c.speed()); },
            [](C &c, M &, const V &v) { c.setSpeed(v.toInt()); },
            [](const C &c, const M &) { return QJsonValue(c.speedFigure()); }),
        // Rows are drawn no taller than the window's width allows.
        number(
            DS::rowHeight, [](const C &, const M &m) { return QJsonValue(m.rowHeight()); },
            [](C &, M &m, const V &v) { m.setRowHeight(v.toInt()); }, nullptr,
            [](const M &m) { return m.rowHeightCeiling(); }),
        number(
            DS::fontRatio, [](const C &c, const M &) { return QJsonValue(c.fontRatio()); },
            [](C &c, M &, const V &v) { c.setFontRatio(v.toInt()); }),
        number(
            DS::screenMargin, [](const C &c, const M &) { return QJsonValue(c.screenMargin()); },
            [](C &c, M &, const V &v) { c.setScreenMargin(v.toInt()); }),
        number(
            DS::highlightSeconds,
            [](const C &, const M &m) { return QJsonValue(m.highlightSeconds()); },
            [](C &, M &m, const V &v) { m.setHighlightSeconds(v.toInt()); }),
        number(
            DS::advertLineCount,
            [](const C &, const M &m) { return QJsonValue(m.advertLineCount()); },
            [](C &, M &m, const V &v) { m.setAdvertLineCount(v.toInt()); }),
        toggle(
            DS::positionChecked,
            [](const C &c, const M &) { return QJsonValue(c.positionChecked()); },
            [](C &c, M &, const V &v) { c.setPositionChecked(v.toBool()); }),
        toggle(
            DS::progressChecked,
            [](const C &c, const M &) { return QJsonValue(c.progressChecked()); },
            [](C &c, M &, const V &v) { c.setProgressChecked(v.toBool()); }),
        toggle(
            DS::trendChecked, [](const C &c, const M &) { return QJsonValue(c.trendChecked()); },
            [](C &c, M &, const V &v) { c.setTrendChecked(v.toBool()); }),
        toggle(
            DS::clubChecked, [](const C &c, const M &) { return QJsonValue(c.clubChecked()); },
            [](C &c, M &, const V &v) { c.setClubChecked(v.toBool()); }),
        toggle(
            DS::displayMarquee,
            [](const C &c, const M &) { return QJsonValue(c.displayMarquee()); },
            [](C &c, M &, const V &v) { c.setDisplayMarquee(v.toBool()); }),
        {QLatin1String(DS::marquee.key), Kind::Text, nullptr, DS::marquee.maxLength,
         [](const C &c, const M &) { return QJsonValue(c.marquee()); },
         [](C &c, M &, const V &v) { c.setMarquee(v.toString()); }},
        toggle(
            DS::displayAdvert, [](const C &, const M &m) { return QJsonValue(m.displayAdvert()); },
            [](C &, M &m, const V &v) { m.setDisplayAdvert(v.toBool()); }),
        list(
            DS::shownCategories, Kind::TextList,
            [](const C &, const M &m) {
                return QJsonValue(QJsonArray::fromStringList(m.shownCategories()));
            },
            [](C &, M &m, const V &v) { m.setShownCategories(v.toStringList()); }),
        list(
            DS::shownDocumentTypes, Kind::DocumentTypeList,
            [](const C &, const M &m) {
                return QJsonValue(QJsonArray::fromStringList(m.shownDocumentTypes()));
            },
            [](C &, M &m, const V &v) { m.setShownDocumentTypes(v.toStringList()); }),
        toggle(
            DS::fullScreen, [](const C &c, const M &) { return QJsonValue(c.fullScreen()); },
            [](C &c, M &, const V &v) { c.setFullScreen(v.toBool()); }),
        toggle(
            DS::keepScreenOn, [](const C &c, const M &) { return QJsonValue(c.keepScreenOn()); },
            [](C &c, M &, const V &v) { c.setKeepScreenOn(v.toBool()); }),
        // The pin is shown as the server it holds, and changed only by
        // pinning to the server connected now, or unpinning.
        {QLatin1String(DS::pinnedServer.key), Kind::Text, nullptr, DS::pinnedServer.maxLength,
         [](const C &c, const M &) { return QJsonValue(c.pinnedServer()); }, nullptr},
        {QLatin1String("pinned"), Kind::Switch, nullptr, 0, nullptr,
         [](C &c, M &, const V &v) {
             if (v.toBool())
                 c.pinToConnectedServer();
             else
                 c.unpin();
         }},
    };
}

} // namespace

const std::vector<RemoteSetting> &RemoteSetting::all()
{
    static const std::vector<RemoteSetting> table = makeTable();
    return table;
}

const RemoteSetting *RemoteSetting::writable(const QString &name)
{
    for (const RemoteSetting &setting : all()) {
        if (setting.write && name == setting.name)
            return &setting;
    }
    return nullptr;
}
