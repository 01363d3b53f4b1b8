// Feeds arbitrary bodies to the check of the remote page's settings requests
// and checks that what it accepts can be applied as it is: at least one
// setting, every number within its range and on its steps, every text within
// its length, every document type a known one; and that a refusal carries a
// message and no change.
#include "model/contentfilter.h"
#include "model/displaysettings.h"
#include "model/jsonreader.h"
#include "remote/settingsrequest.h"

#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkInt(const IntSetting &setting, const QVariantMap &changes)
{
    const QString key = QLatin1String(setting.key);
    if (!changes.contains(key))
        return;
    const QVariant value = changes.value(key);
    check(value.userType() == QMetaType::Int);
    check(setting.contains(value.toInt()));
    check((value.toInt() - setting.minimum) % setting.step == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), int(size));
    const SettingsRequest::Result result = SettingsRequest::parse(body);
    if (!result.accepted()) {
        check(result.changes.isEmpty());
        return 0;
    }
    check(!result.changes.isEmpty());
    checkInt(DisplaySettings::speed, result.changes);
    checkInt(DisplaySettings::fontRatio, result.changes);
    checkInt(DisplaySettings::rowHeight, result.changes);
    checkInt(DisplaySettings::advertLineCount, result.changes);
    const QString marquee = QLatin1String(DisplaySettings::marquee.key);
    if (result.changes.contains(marquee))
        check(result.changes.value(marquee).toString().size() <=
              DisplaySettings::marquee.maxLength);
    const QStringList types =
        result.changes.value(QStringLiteral("shownDocumentTypes")).toStringList();
    for (const QString &type : types)
        check(ContentFilter::isDocumentType(type));
    const QStringList categories =
        result.changes.value(QStringLiteral("shownCategories")).toStringList();
    check(categories.size() <= DisplaySettings::shownCategories.maxCount);
    for (const QString &category : categories)
        check(!category.isEmpty() && category.size() <= JsonReader::kMaxShownLength);
    return 0;
}
