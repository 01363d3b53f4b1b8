#include "controller/controller.h"
#include "isolatedsettings.h"
#include "logcapture.h"
#include "model/listmodel.h"
#include "model/settinglabels.h"
#include "model/settingsstore.h"
#include "programscene.h"
#include "remote/pairing.h"
#include "remote/remoteapi.h"
#include "remote/remotesetting.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

// Every setting of the table, walked: it round-trips through the store and
// the settings file, an unreadable stored value gives what the table says,
// and it shows on the panel and on the remote page where the table says.
namespace {

using SettingsTable::Entry;
using SettingsTable::Type;

// A choice among a few values, as the table writes one.
constexpr const char *kColumnChoices[] = {"auto", "1", "2", "3"};
static_assert(SettingsTable::number("columns", 0, 0, 3, 1).readAs(kColumnChoices).valueNameCount ==
              4);

NetworkInterfaceList noInterfaces()
{
    return {};
}

QVariant defaultOf(const Entry &entry)
{
    switch (entry.type) {
    case Type::Number:
        return entry.defaultNumber;
    case Type::Switch:
        return entry.defaultSwitch;
    case Type::Text:
        return QString();
    case Type::Message:
        return QString::fromUtf8(entry.defaultText);
    case Type::List:
        return QStringList();
    }
    return {};
}

// A value the setting accepts as it is, other than its default; `second`
// gives another one, other than the first.
QVariant otherValue(const Entry &entry, bool second = false)
{
    switch (entry.type) {
    case Type::Number: {
        const int steps = second ? 2 : 1;
        const int up = entry.defaultNumber + steps * entry.step;
        return up <= entry.maximum ? up : entry.defaultNumber - steps * entry.step;
    }
    case Type::Switch:
        return !entry.defaultSwitch;
    case Type::Text:
    case Type::Message:
        return second ? QStringLiteral("Finale à 14h") : QStringLiteral("Pause déjeuner");
    case Type::List:
        if (entry.names == SettingsTable::Names::DocumentTypes)
            return QStringList{DocumentType::wireName(DocumentType::all().at(second ? 1 : 0))};
        return second ? QStringList{QStringLiteral("Cadet Femme")}
                      : QStringList{QStringLiteral("Senior Homme"), QStringLiteral("U15")};
    }
    return {};
}

bool isPageControl(const Entry &entry)
{
    return entry.shows(SettingsTable::Page) &&
           (entry.type == Type::Number || entry.type == Type::Switch);
}

// The numbers and switches on the remote page, in the whole table or before
// `before`.
int pageControlCount(const Entry *before = nullptr)
{
    int count = 0;
    for (const Entry &entry : SettingsTable::kSettings) {
        if (&entry == before)
            break;
        count += isPageControl(entry) ? 1 : 0;
    }
    return count;
}

// What the page is told of the control of `entry`: a stepper with its range
// and unit, and the names of its values if it has some, or a check box that
// stands beside the others where the panel's settings page shows it too; on
// the page's part for the panel's page that shows it.
QJsonObject expectedControl(const Entry &entry)
{
    const QString section = entry.shows(SettingsTable::Marquee)  ? QStringLiteral("marquee")
                            : entry.shows(SettingsTable::Advert) ? QStringLiteral("advert")
                                                                 : QStringLiteral("display");
    QJsonObject control{{"key", entry.key},
                        {"section", section},
                        {"label", SettingLabels::label(entry.key)},
                        {"name", QString::fromUtf8(entry.name)}};
    if (entry.type == Type::Switch) {
        control.insert("kind", "switch");
        control.insert("grouped", entry.shows(SettingsTable::Display));
        return control;
    }
    control.insert("kind", "stepper");
    control.insert("unit", QString::fromUtf8(entry.unit));
    control.insert("min", entry.minimum);
    control.insert("max", entry.maximum);
    control.insert("step", entry.step);
    if (entry.valueNames) {
        QJsonArray choices;
        for (int i = 0; i < entry.valueNameCount; ++i)
            choices.append(QString::fromUtf8(entry.valueNames[i]));
        control.insert("choices", choices);
    }
    return control;
}

void addRowPerSetting()
{
    QTest::addColumn<QString>("key");
    for (const Entry &entry : SettingsTable::kSettings)
        QTest::newRow(entry.key) << QString::fromLatin1(entry.key);
}

const Entry &entryOf(const QString &key)
{
    return *SettingsTable::find(key.toStdString());
}

// The items under `root`, whatever their depth, whose "text" is `text`.
int itemsWithText(QQuickItem *root, const QString &text)
{
    int found = root->property("text").toString() == text ? 1 : 0;
    for (QQuickItem *child : root->childItems())
        found += itemsWithText(child, text);
    return found;
}

} // namespace

class TestSettingsTable : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tableIsWhole();
    void roundTripsThroughStoreAndFile_data() { addRowPerSetting(); }
    void roundTripsThroughStoreAndFile();
    void unreadableStoredValue_data();
    void unreadableStoredValue();
    void switchWordsThroughTheFile_data();
    void switchWordsThroughTheFile();
    void showsOnThePageWhereTheTableSays_data() { addRowPerSetting(); }
    void showsOnThePageWhereTheTableSays();
    void showsOnThePanelWhereTheTableSays();

private:
    void showsTheTableOnTheSettingsPage(QQuickItem *page, SettingsStore &store);

    std::unique_ptr<IsolatedSettings> m_settings;
};

void TestSettingsTable::init()
{
    m_settings = std::make_unique<IsolatedSettings>();
}

void TestSettingsTable::cleanup()
{
    m_settings.reset();
}

// What the rest of the table relies on: unique keys, numbers whose default
// is in their range and on their steps, labels wherever a control shows.
void TestSettingsTable::tableIsWhole()
{
    QSet<QString> keys;
    for (const Entry &entry : SettingsTable::kSettings) {
        const QString key = QString::fromLatin1(entry.key);
        QVERIFY2(!keys.contains(key), entry.key);
        keys.insert(key);
        if (entry.type == Type::Number) {
            QVERIFY2(entry.minimum <= entry.defaultNumber && entry.defaultNumber <= entry.maximum,
                     entry.key);
            QVERIFY2(entry.step > 0 && (entry.defaultNumber - entry.minimum) % entry.step == 0,
                     entry.key);
            // A choice names each of its values, and reads as that name.
            if (entry.valueNames) {
                QCOMPARE(entry.valueNameCount, (entry.maximum - entry.minimum) / entry.step + 1);
                for (int i = 0; i < entry.valueNameCount; ++i)
                    QCOMPARE(SettingLabels::valueText(entry.key, entry.minimum + i * entry.step),
                             QString::fromUtf8(entry.valueNames[i]));
            }
        }
        const bool control = entry.type == Type::Number || entry.type == Type::Switch;
        if (control && entry.shows(SettingsTable::Display | SettingsTable::Marquee |
                                   SettingsTable::Advert | SettingsTable::Page))
            QVERIFY2(entry.name, entry.key);
        if (entry.shows(SettingsTable::Display | SettingsTable::Marquee | SettingsTable::Advert))
            QVERIFY2(entry.panelName, entry.key);
    }
}

void TestSettingsTable::roundTripsThroughStoreAndFile()
{
    QFETCH(QString, key);
    const Entry &entry = entryOf(key);
    const QVariant value = otherValue(entry);
    {
        auto store = std::make_shared<SettingsStore>();
        QCOMPARE(store->value(key), defaultOf(entry));
        QVERIFY(!store->isStored(key));
        QSignalSpy changed(store.get(), &SettingsStore::changed);

        QVERIFY(store->set(key, value));
        QCOMPARE(store->value(key), value);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(1), value);
        // The same value again is no change.
        QVERIFY(!store->set(key, value));
        QCOMPARE(changed.count(), 1);
    }
    // Stored as the settings file has always held it.
    const QVariant stored = QSettings().value(key);
    if (entry.type == Type::List)
        QCOMPARE(stored.toStringList(), value.toStringList());
    else
        QCOMPARE(stored.toString(), value.toString());

    // The next start reads it back, without a word.
    LogCapture log;
    SettingsStore next;
    QCOMPARE(next.value(key), value);
    QVERIFY(next.isStored(key));
    QCOMPARE(log.messages(QtWarningMsg), QStringList());
}

void TestSettingsTable::unreadableStoredValue_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVariant>("used");

    for (const Entry &entry : SettingsTable::kSettings) {
        switch (entry.type) {
        case Type::Number:
            QTest::newRow(entry.key) << entry.key << "lots" << QVariant(entry.defaultNumber);
            break;
        case Type::Switch:
            // A switch that opens the display to others fails closed.
            QTest::newRow(entry.key) << entry.key << "maybe" << QVariant(entry.unreadableSwitch);
            break;
        case Type::Text:
            QTest::newRow(entry.key)
                << entry.key << QString(entry.maxLength + 1, QLatin1Char('h')) << QVariant("");
            break;
        case Type::Message:
            QTest::newRow(entry.key) << entry.key << QString(entry.maxLength + 1, QLatin1Char('m'))
                                     << QVariant(QString(entry.maxLength, QLatin1Char('m')));
            break;
        case Type::List:
            break; // read as they are; the filter checks the names
        }
    }
    QCOMPARE(SettingsTable::entry("remoteEnabled").unreadableSwitch, false);
}

// Warned about once, and the value used stored, so that the file is mended.
void TestSettingsTable::unreadableStoredValue()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QVariant, used);

    QSettings().setValue(key, stored);
    LogCapture log;
    SettingsStore store;
    QCOMPARE(store.value(key), used);
    QCOMPARE(log.messages(QtWarningMsg).size(), 1);
    QVERIFY(log.messages(QtWarningMsg).first().contains(QStringLiteral("\"%1\"").arg(key)));
    QCOMPARE(QSettings().value(key).toString(), used.toString());
    SettingsStore next;
    QCOMPARE(next.value(key), used);
    QCOMPARE(log.messages(QtWarningMsg).size(), 1);
}

// Every switch reads the words a hand edit of the file may hold, in any case,
// and leaves them as they are; what is not one of them gives what the table
// says, with a warning, and is mended: remoteEnabled then keeps the remote
// page off.
void TestSettingsTable::switchWordsThroughTheFile_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("used");
    QTest::addColumn<bool>("readable");

    const struct
    {
        const char *word;
        int value; // -1: not understood
    } words[] = {{"true", 1}, {"TRUE", 1}, {"yes", 1},      {"Yes", 1},        {"on", 1},
                 {"ON", 1},   {" 1 ", 1},  {"false", 0},    {"False", 0},      {"no", 0},
                 {"NO", 0},   {"off", 0},  {"Off", 0},      {"0", 0},          {"oui", -1},
                 {"2", -1},   {"", -1},    {"enabled", -1}, {"yes please", -1}};
    for (const Entry &entry : SettingsTable::kSettings) {
        if (entry.type != Type::Switch)
            continue;
        for (const auto &word : words) {
            const bool readable = word.value >= 0;
            QTest::addRow("%s=\"%s\"", entry.key, word.word)
                << entry.key << word.word << (readable ? word.value == 1 : entry.unreadableSwitch)
                << readable;
        }
    }
}

void TestSettingsTable::switchWordsThroughTheFile()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(bool, used);
    QFETCH(bool, readable);

    QSettings().setValue(key, stored);
    LogCapture log;
    SettingsStore store;
    QCOMPARE(store.value(key), QVariant(used));
    QCOMPARE(log.messages(QtWarningMsg).size(), readable ? 0 : 1);
    QCOMPARE(QSettings().value(key).toString(), readable ? stored : QVariant(used).toString());
}

// The page's state holds the settings the table puts on the page, and a
// request changes those it may change, through the display's objects into
// the store and the file.
void TestSettingsTable::showsOnThePageWhereTheTableSays()
{
    QFETCH(QString, key);
    const Entry &entry = entryOf(key);
    auto store = std::make_shared<SettingsStore>();
    Controller controller(nullptr, noInterfaces, store);
    ListModel listModel(nullptr, Clock::machine(), store);
    Pairing pairing;
    RemoteApi api(controller, listModel, pairing);

    const bool read = entry.shows(SettingsTable::Page | SettingsTable::PageReads);
    const QJsonObject state = api.state().value(QStringLiteral("settings")).toObject();
    QCOMPARE(state.contains(key), read);
    if (read)
        QCOMPARE(state.value(key).toVariant(), store->value(key));
    const QJsonObject labels = api.state().value(QStringLiteral("labels")).toObject();
    if (entry.name)
        QVERIFY(labels.contains(key));

    // A number or a switch the page changes is described to the page, which
    // builds its control from that: in the section of the panel's page that
    // shows it, after those before it in the table. Nothing else is.
    const QJsonArray controls = api.state().value(QStringLiteral("controls")).toArray();
    QCOMPARE(controls.size(), pageControlCount());
    int at = -1;
    for (int i = 0; i < controls.size(); ++i) {
        if (controls.at(i).toObject().value(QStringLiteral("key")).toString() == key)
            at = i;
    }
    QCOMPARE(at, isPageControl(entry) ? pageControlCount(&entry) : -1);
    if (at >= 0)
        QCOMPARE(controls.at(at).toObject(), expectedControl(entry));

    const RemoteSetting *writable = RemoteSetting::writable(key);
    QCOMPARE(writable != nullptr, entry.shows(SettingsTable::Page));
    if (!writable)
        return;
    const QVariant value = otherValue(entry, true);
    writable->write(controller, listModel, value);
    QCOMPARE(store->value(key), value);
    QCOMPARE(api.state().value(QStringLiteral("settings")).toObject().value(key).toVariant(),
             value);
    if (entry.type == Type::List)
        QCOMPARE(QSettings().value(key).toStringList(), value.toStringList());
    else
        QCOMPARE(QSettings().value(key).toString(), value.toString());
}

// Each setting the table puts on a page of the panel has its control there,
// named after it, with its label and, for a number, its figure and unit.
void TestSettingsTable::showsOnThePanelWhereTheTableSays()
{
    ProgramScene scene;
    QQuickWindow *window = scene.show(QSize(1920, 1080));
    QVERIFY(window);
    const struct
    {
        SettingsTable::Where where;
        const char *page;
    } pages[] = {{SettingsTable::Display, "settingPanel"},
                 {SettingsTable::Marquee, "marqueePanel"},
                 {SettingsTable::Advert, "advertPanel"}};
    SettingsStore &store = scene.controller().settings();
    for (const Entry &entry : SettingsTable::kSettings) {
        for (const auto &page : pages) {
            QQuickItem *pageItem = ProgramScene::findItem(window->contentItem(), page.page);
            QVERIFY(pageItem);
            const QString name = QString::fromLatin1(entry.panelName ? entry.panelName : "");
            const bool here = entry.shows(page.where);
            if (entry.type == Type::Number) {
                QCOMPARE(ProgramScene::findItem(pageItem, name + "Minus") != nullptr, here);
                QCOMPARE(ProgramScene::findItem(pageItem, name + "Plus") != nullptr, here);
                if (here)
                    QVERIFY2(itemsWithText(pageItem, store.valueText(entry.key)) > 0, entry.key);
            } else if (entry.panelName) {
                QCOMPARE(ProgramScene::findItem(pageItem, name) != nullptr, here);
            }
            if (entry.name)
                QCOMPARE(itemsWithText(pageItem, SettingLabels::label(entry.key)) > 0, here);
        }
    }
    showsTheTableOnTheSettingsPage(ProgramScene::findItem(window->contentItem(), "settingPanel"),
                                   store);
}

// The settings page is made from the table: its steppers top to bottom and
// its check boxes left to right in the table's order, each following the
// store.
void TestSettingsTable::showsTheTableOnTheSettingsPage(QQuickItem *page, SettingsStore &store)
{
    QVERIFY(page);
    QPointF previous(-1, -1);
    Type previousType = Type::Number;
    for (const Entry &entry : SettingsTable::kSettings) {
        if (!entry.shows(SettingsTable::Display))
            continue;
        QVERIFY2(entry.type == Type::Number || entry.type == Type::Switch, entry.key);
        const QString name = QString::fromLatin1(entry.panelName);
        const bool number = entry.type == Type::Number;
        QQuickItem *control = ProgramScene::findItem(page, number ? name + "Minus" : name);
        QVERIFY2(control, entry.key);
        const QPointF at = control->mapToItem(page, QPointF(0, 0));
        // The numbers first, top to bottom, then the switches side by side,
        // in reading order on as many lines as they need.
        QVERIFY2(!(number && previousType == Type::Switch), entry.key);
        const bool sideBySide = !number && previousType == Type::Switch;
        const bool nextLine = at.y() > previous.y();
        QVERIFY2(sideBySide
                     ? (at.x() > previous.x() && qFuzzyCompare(at.y(), previous.y())) || nextLine
                     : nextLine,
                 entry.key);
        previous = at;
        previousType = entry.type;

        const QVariant value = otherValue(entry);
        QVERIFY(store.set(entry.key, value));
        if (number)
            QCOMPARE(ProgramScene::findItem(page, name + "Value")->property("text").toString(),
                     store.valueText(entry.key));
        else
            QCOMPARE(control->property("checked"), value);
    }
}

QTEST_MAIN(TestSettingsTable)
#include "tst_settingstable.moc"
