#include "isolatedsettings.h"
#include "link/workerthread.h"
#include "model/settingsstore.h"
#include "modelfixture.h"
#include "pipeline/conversionworker.h"
#include "scene/loopingrows.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>

using namespace ModelFixture;

// Random sequences of documents and of the operator's changes, each step
// checked against two references: a model that only ever saw the last
// document shown (with the same settings), and a mirror of the rows built only
// from the model's signals, as a view would. The seed is the table row's name:
// a failure is replayed by running that row alone.
//
// The model converts in a worker's thread, as the program's does; the
// reference converts in its own. Some steps come in bursts, each made while
// the conversions of the steps before may still run: they are checked with
// the last step of the burst.
//
// The scene's loop over the rows is checked the same way: a mirror built from
// its signals holds the model's rows followed, while the list scrolls, by its
// first rows once more.
//
// KOLVEN_MODEL_SEEDS sets how many seeds run (a few by default), and
// KOLVEN_MODEL_SEED_OFFSET moves them on (0 by default). CI's long run, the
// ctest entries labelled "long", runs many more seeds after the suite's own.

namespace {

// A bound on waiting for the deferred changes, never a pause: the wait ends
// as soon as the mirror has them all. It only has to catch changes that never
// come: on a busy machine the thousands of one seed took two minutes.
constexpr int kSignalledWithin = 600000;

constexpr int kDefaultSeeds = 6;
constexpr int kStepsPerSeed = 60;

using RowValues = QVector<QVariant>;
using Snapshot = QVector<RowValues>;

RowValues rowValues(const QAbstractItemModel &model, int row)
{
    RowValues values(Roles::Count);
    for (int role = Roles::First; role <= Roles::Last; ++role)
        values[role - Roles::First] = value(model, row, role);
    return values;
}

Snapshot snapshot(const QAbstractItemModel &model)
{
    Snapshot rows;
    rows.reserve(model.rowCount());
    for (int row = 0; row < model.rowCount(); ++row)
        rows.append(rowValues(model, row));
    return rows;
}

// QVariant alone finds true equal to 1; the scene tells them apart.
bool same(const QVariant &a, const QVariant &b)
{
    return a.userType() == b.userType() && a == b;
}

// The first difference between two lists of rows, or nothing.
QString difference(const Snapshot &actual, const Snapshot &expected)
{
    if (actual.size() != expected.size())
        return QStringLiteral("%1 rows, expected %2").arg(actual.size()).arg(expected.size());
    for (int row = 0; row < actual.size(); ++row) {
        for (int role = 0; role < Roles::Count; ++role) {
            const QVariant &got = actual.at(row).at(role);
            const QVariant &want = expected.at(row).at(role);
            if (!same(got, want))
                return QStringLiteral("row %1 role %2: \"%3\", expected \"%4\"")
                    .arg(row)
                    .arg(QString::fromLatin1(Roles::names().value(Roles::First + role)),
                         got.toString(), want.toString());
        }
    }
    return QString();
}

// The rows a looping list shows: all of them, then `repeated` from the
// first on, round the rows again if need be.
Snapshot looped(const Snapshot &rows, bool looping, int repeated)
{
    Snapshot shown = rows;
    for (int i = 0; looping && !rows.isEmpty() && i < repeated; ++i)
        shown.append(rows.at(i % rows.size()));
    return shown;
}

// The rows as a view knows them: changed only by the model's signals.
class SignalMirror : public QObject
{
public:
    explicit SignalMirror(const QAbstractItemModel &model)
        : m_model(model)
        , m_rows(snapshot(model))
    {
        connect(&model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &, int first, int last) {
                    for (int row = first; row <= last; ++row)
                        m_rows.insert(row, rowValues(m_model, row));
                });
        connect(&model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex &, int first, int last) {
                    m_rows.remove(first, last - first + 1);
                });
        connect(&model, &QAbstractItemModel::modelReset, this,
                [this] { m_rows = snapshot(m_model); });
        connect(&model, &QAbstractItemModel::layoutChanged, this,
                [this] { m_rows = snapshot(m_model); });
        connect(&model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &from, const QModelIndex &to, const QVector<int> &roles) {
                    for (int row = from.row(); row <= to.row(); ++row) {
                        for (int role = Roles::First; role <= Roles::Last; ++role) {
                            if (roles.isEmpty() || roles.contains(role))
                                m_rows[row][role - Roles::First] = value(m_model, row, role);
                        }
                    }
                });
    }

    const Snapshot &rows() const { return m_rows; }

private:
    const QAbstractItemModel &m_model;
    Snapshot m_rows;
};

struct Archer
{
    QString name;
    QString club;
    QString categ;
    QString position;
    int score;
};

// A competition that goes on: each document is the last one with a few
// archers come, gone, moved or scored, now and then a very different one.
class Competition
{
public:
    explicit Competition(QRandomGenerator &random)
        : m_random(random)
    {
        m_archers = freshArchers(size());
    }

    void evolve()
    {
        const int kind = bounded(10);
        if (kind == 0) {
            m_archers = freshArchers(size());
        } else if (kind <= 2) {
            for (int k = bounded(1 + m_archers.size() / 4); k > 0 && !m_archers.isEmpty(); --k)
                m_archers.remove(bounded(m_archers.size()));
        } else if (kind <= 4) {
            for (int k = bounded(1 + std::max(4, int(m_archers.size()) / 4)); k > 0; --k)
                m_archers.insert(bounded(m_archers.size() + 1), archer());
        } else if (kind <= 7) {
            // A volley: many scores change, most rows stay in place.
            for (Archer &archer : m_archers) {
                if (bounded(3) != 0)
                    archer.score += bounded(31);
            }
        } else if (kind == 8 && m_archers.size() > 1) {
            const int first = bounded(m_archers.size());
            const int last = first + bounded(m_archers.size() - first);
            std::shuffle(m_archers.begin() + first, m_archers.begin() + last + 1, m_random);
        } else if (!m_archers.isEmpty()) {
            // Every other archer leaves, or one comes after every archer.
            QVector<Archer> archers;
            for (int i = 0; i < m_archers.size(); ++i) {
                if (bounded(2) == 0)
                    archers.append(m_archers.at(i));
                else if (i % 2 == 0)
                    archers << m_archers.at(i) << archer();
            }
            m_archers = archers;
        }
    }

    QJsonDocument document(const QString &type) const
    {
        if (type == QLatin1String("position"))
            return targetList();
        if (type == QLatin1String("matches"))
            return matches();
        return ranking();
    }

    QStringList categories() const
    {
        QStringList names;
        for (const Archer &archer : m_archers) {
            if (!names.contains(archer.categ))
                names.append(archer.categ);
        }
        return names;
    }

private:
    int bounded(int end) const { return end <= 0 ? 0 : int(m_random.bounded(end)); }

    // Mostly short lists, some long ones: the doubling point is crossed often.
    int size() const
    {
        const int kind = bounded(10);
        return kind < 5 ? bounded(30) : kind < 9 ? 30 + bounded(300) : 300 + bounded(2700);
    }

    Archer archer() const
    {
        // Names repeat now and then: rows are not always unique.
        const int id = bounded(4000);
        return {QStringLiteral("Archer %1").arg(id), QStringLiteral("Club %1").arg(id % 40),
                QStringLiteral("C%1").arg(bounded(6)), QStringLiteral("%1A").arg(id % 90),
                bounded(600)};
    }

    QVector<Archer> freshArchers(int count) const
    {
        QVector<Archer> archers;
        for (int i = 0; i < count; ++i)
            archers.append(archer());
        return archers;
    }

    QJsonDocument targetList() const
    {
        QJsonArray list;
        for (const Archer &archer : m_archers)
            list.append(QJsonObject{{"name", archer.name},
                                    {"club", archer.club},
                                    {"categ", archer.categ},
                                    {"position", archer.position},
                                    {"trispot", archer.score % 2 == 0}});
        return QJsonDocument(QJsonObject{{"dataType", "position"}, {"archerList", list}});
    }

    QJsonDocument ranking() const
    {
        QJsonArray ranking;
        for (const QString &categ : categories()) {
            QJsonArray list;
            for (const Archer &archer : m_archers) {
                if (archer.categ != categ)
                    continue;
                list.append(QJsonObject{{"rank", QString::number(list.size() + 1)},
                                        {"archer", QJsonObject{{"name", archer.name},
                                                               {"club", archer.club},
                                                               {"position", archer.position},
                                                               {"volleyScore", archer.score % 31},
                                                               {"total", archer.score}}}});
            }
            ranking.append(QJsonObject{{"categName", categ},
                                       {"runningCateg", true},
                                       {"cut", int(qHash(categ) % 4)},
                                       {"archerList", list}});
        }
        QJsonObject team;
        if (m_archers.size() % 3 == 0)
            team.insert(QStringLiteral("Équipes"),
                        QJsonArray{QJsonObject{{"rank", 1}, {"name", "A"}, {"score", 900}},
                                   QJsonObject{{"rank", 2}, {"name", "B"}, {"score", 850}}});
        return QJsonDocument(QJsonObject{{"dataType", "ranking"},
                                         {"volleyIndex", m_archers.size() % 5},
                                         {"ranking", ranking},
                                         {"team", team}});
    }

    QJsonDocument matches() const
    {
        QJsonArray targets;
        for (int i = 0; i + 1 < m_archers.size(); i += 2) {
            const Archer &first = m_archers.at(i);
            const Archer &second = m_archers.at(i + 1);
            auto volleys = [](const Archer &archer) {
                QJsonArray list;
                for (int k = 0; k < archer.score % 6; ++k)
                    list.append((archer.score + k) % 31);
                return list;
            };
            targets.append(QJsonObject{
                {"target", i / 2 + 1},
                {"categ", first.categ},
                {"winner", first.score % 3 - 1},
                {"markerList", QJsonArray{0, 1, second.score % 2}},
                {"archerList",
                 QJsonArray{QJsonObject{{"name", first.name}, {"volleyList", volleys(first)}},
                            QJsonObject{{"name", second.name}, {"volleyList", volleys(second)}}}}});
        }
        return QJsonDocument(QJsonObject{{"dataType", "matches"}, {"targetList", targets}});
    }

    QRandomGenerator &m_random;
    QVector<Archer> m_archers;
};

const QStringList kTypes{"ranking", "position", "matches"};

// Waits until the model shows the result of its last job, and not a turn of
// the event loop longer. QTRY_VERIFY's polling keeps the loop turning 50 ms a
// time whatever the condition: the changes out of sight, signalled one row at
// a time, would fill them, and the model tester answers each signal with a
// walk over every row.
bool conversionsShown(const ListModel &model)
{
    return QTest::qWaitFor([&model] { return !model.converting(); }, kSignalledWithin);
}

// The first thing the model tester found wrong in a seed. The tester walks
// every row at each of the model's signals: reporting each of its checks to
// Qt Test formats both values of every comparison, passed or not, which cost
// most of a seed's time. It warns instead, and the step fails on its first
// warning.
class TesterComplaints
{
public:
    static bool isFrom(const QMessageLogContext &context)
    {
        return context.category && qstrcmp(context.category, "qt.modeltest") == 0;
    }
    void note(const QString &text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_first.isEmpty())
            m_first = text;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_first.clear();
    }
    QString first()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_first;
    }

private:
    std::mutex m_mutex;
    QString m_first;
};

TesterComplaints testerComplaints;

} // namespace

class TestRandomUpdates : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_settings = std::make_unique<IsolatedSettings>();
        testerComplaints.clear();
    }

    void modelMatchesAFreshConversionAndItsSignals_data();
    void modelMatchesAFreshConversionAndItsSignals();

private:
    std::unique_ptr<IsolatedSettings> m_settings;
};

void TestRandomUpdates::modelMatchesAFreshConversionAndItsSignals_data()
{
    QTest::addColumn<quint32>("seed");
    bool set = false;
    int seeds = qEnvironmentVariableIntValue("KOLVEN_MODEL_SEEDS", &set);
    if (!set || seeds <= 0)
        seeds = kDefaultSeeds;
    // The long run's seeds come after the suite's, so that it adds to them.
    quint32 first = 1 + quint32(qMax(0, qEnvironmentVariableIntValue("KOLVEN_MODEL_SEED_OFFSET")));
    if (qEnvironmentVariableIsSet("KOLVEN_LONG_ONLY"))
        first += kDefaultSeeds;
    for (quint32 seed = first; seed < first + quint32(seeds); ++seed)
        QTest::newRow(qPrintable(QString::number(seed))) << seed;
}

void TestRandomUpdates::modelMatchesAFreshConversionAndItsSignals()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    auto bounded = [&](int end) { return int(random.bounded(end)); };
    QTemporaryFile picture;
    QVERIFY(picture.open());
    const QString pictureUrl = QUrl::fromLocalFile(picture.fileName()).toString();
    // The model's messages are many and say nothing here.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (TesterComplaints::isFrom(context))
                testerComplaints.note(text);
            if (type != QtDebugMsg)
                std::fprintf(stderr, "%s\n", qPrintable(text));
        });
    struct Restore
    {
        QtMessageHandler handler;
        ~Restore() { qInstallMessageHandler(handler); }
    } restore{previous};

    WorkerThread<ConversionWorker> conversionThread;
    ListModel model;
    // The store the model observes, stepped as the operator's keys step it.
    SettingsStore &settings = *SettingsStore::shared();
    model.convertIn(conversionThread.worker());
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    SignalMirror mirror(model);
    LoopingRows loop;
    loop.setSourceModel(&model);
    loop.setLooping(model.scroll());
    QObject::connect(&model, &ListModel::scrollChanged, &loop, &LoopingRows::setLooping);
    QAbstractItemModelTester loopTester(&loop,
                                        QAbstractItemModelTester::FailureReportingMode::Warning);
    SignalMirror loopMirror(loop);
    const auto loopDifference = [&] {
        return difference(loopMirror.rows(),
                          looped(snapshot(model), loop.looping(), loop.repeated()));
    };
    Competition competition(random);
    QString type = kTypes.at(bounded(3));
    int areaHeight = 300;
    model.setScrollAreaHeight(areaHeight);
    // The last document shown: what a fresh model is given.
    QJsonDocument shown = competition.document(type);
    model.processJsonDocument(shown);

    for (int step = 0; step < kStepsPerSeed; ++step) {
        QString what;
        const int kind = bounded(100);
        if (kind < 35) {
            competition.evolve();
            what = "document";
        } else if (kind < 45) {
            type = kTypes.at(bounded(3));
            competition.evolve();
            what = "document of type " + type;
        } else if (kind < 50) {
            model.processJsonDocument(
                QJsonDocument(QJsonObject{{"dataType", "podium"}, {"archerList", QJsonArray()}}));
            what = "unknown type";
        } else if (kind < 55) {
            QStringList types;
            for (const QString &candidate : kTypes) {
                if (bounded(2) == 0)
                    types << candidate;
            }
            model.setShownDocumentTypes(types);
            what = "types " + types.join(',');
        } else if (kind < 65) {
            QStringList categories;
            for (const QString &name : competition.categories()) {
                if (bounded(3) == 0)
                    categories << name;
            }
            if (bounded(5) == 0)
                categories << QStringLiteral("none of these");
            model.setShownCategories(categories);
            what = "categories " + categories.join(',');
        } else if (kind < 73) {
            // Often right where the list starts or stops scrolling.
            const int around = model.rowCount() * model.rowHeight() + bounded(3) - 1;
            areaHeight = bounded(3) == 0 ? 50 + bounded(3000) : around;
            model.setScrollAreaHeight(areaHeight);
            // The rows of the area and one more, as the scene repeats them,
            // or more than the list holds.
            loop.setRepeated(bounded(4) == 0 ? bounded(40) : areaHeight / model.rowHeight() + 1);
            what = QStringLiteral("area %1").arg(areaHeight);
        } else if (kind < 80) {
            const int choice = bounded(3);
            if (choice == 0)
                settings.plus(QStringLiteral("rowHeight"));
            else if (choice == 1)
                settings.minus(QStringLiteral("rowHeight"));
            else
                model.setRowHeight(15 + bounded(136));
            what = QStringLiteral("row height %1").arg(model.rowHeight());
        } else if (kind < 85) {
            model.setDisplayAdvert(!model.displayAdvert());
            what = QStringLiteral("advert %1").arg(model.displayAdvert());
        } else if (kind < 89) {
            const int choice = bounded(3);
            if (choice == 0)
                settings.plus(QStringLiteral("advertLineCount"));
            else if (choice == 1)
                settings.minus(QStringLiteral("advertLineCount"));
            else
                model.setAdvertLineCount(bounded(40));
            what = QStringLiteral("advert lines %1").arg(model.advertLineCount());
        } else if (kind < 91) {
            model.setAdvertFile(bounded(2) == 0 ? pictureUrl : QString());
            what = "advert picture";
        } else if (kind < 94) {
            model.setCurrentRowIndex(bounded(std::max(1, model.rowCount())));
            what = "top row";
        } else {
            // The changes out of sight reach the mirror over the next frames,
            // a few rows a slice: thousands of them take seconds on a busy
            // machine or under the sanitizers.
            QTRY_VERIFY2_WITH_TIMEOUT(
                difference(mirror.rows(), snapshot(model)).isEmpty(),
                qPrintable(QStringLiteral("step %1, mirror: %2")
                               .arg(step)
                               .arg(difference(mirror.rows(), snapshot(model)))),
                kSignalledWithin);
            QVERIFY2(
                loopDifference().isEmpty(),
                qPrintable(QStringLiteral("step %1, loop: %2").arg(step).arg(loopDifference())));
            what = "pending changes signalled";
        }
        if (what.startsWith("document")) {
            const QJsonDocument document = competition.document(type);
            model.processJsonDocument(document);
            if (model.shownDocumentTypes().isEmpty() || model.shownDocumentTypes().contains(type))
                shown = document;
        }
        const QByteArray where = QStringLiteral("step %1 (%2)").arg(step).arg(what).toUtf8();

        // Rows come and go at once; only changes of values may wait.
        QVERIFY2(mirror.rows().size() == model.rowCount(), where.constData());
        QVERIFY2(loopMirror.rows().size() == loop.rowCount(), where.constData());
        QVERIFY2(loop.lapRows() == model.rowCount(), where.constData());
        QVERIFY2(testerComplaints.first().isEmpty(),
                 (where + ": " + testerComplaints.first().toUtf8()).constData());
        if (bounded(3) == 0)
            continue;
        QVERIFY2(conversionsShown(model), where.constData());

        ListModel fresh;
        fresh.setShownDocumentTypes({});
        fresh.setShownCategories(model.shownCategories());
        fresh.setScrollAreaHeight(areaHeight);
        fresh.processJsonDocument(shown);
        QVERIFY2(model.documentType() == shown.object().value("dataType").toString(),
                 where.constData());
        QVERIFY2(model.title() == fresh.title(), where.constData());
        QVERIFY2(model.documentCategories() == fresh.documentCategories(), where.constData());
        QVERIFY2(model.rowHeight() == fresh.rowHeight(), where.constData());
        // An even count is raised to odd only in the member, when the block is
        // built, never in the stored setting: compare the counts the block uses.
        const auto raisedToOdd = [](int count) { return count % 2 == 0 ? count + 1 : count; };
        QVERIFY2(raisedToOdd(model.advertLineCount()) == raisedToOdd(fresh.advertLineCount()),
                 where.constData());
        QVERIFY2(model.scroll() == fresh.scroll(), where.constData());
        if (!model.scroll())
            QVERIFY2(model.subtitle().isEmpty(), where.constData());
        const QString fromFresh = difference(snapshot(model), snapshot(fresh));
        QVERIFY2(fromFresh.isEmpty(), (where + ": " + fromFresh.toUtf8()).constData());
    }

    QVERIFY(conversionsShown(model));
    QTRY_VERIFY2_WITH_TIMEOUT(difference(mirror.rows(), snapshot(model)).isEmpty(),
                              qPrintable(difference(mirror.rows(), snapshot(model))),
                              kSignalledWithin);
    QTRY_VERIFY2_WITH_TIMEOUT(loopDifference().isEmpty(), qPrintable(loopDifference()),
                              kSignalledWithin);
    QVERIFY2(testerComplaints.first().isEmpty(), qPrintable(testerComplaints.first()));
}

int main(int argc, char *argv[])
{
    // The long run's ctest entry runs only when asked for; ctest reads 77 as skipped.
    if (qEnvironmentVariableIsSet("KOLVEN_LONG_ONLY") &&
        !qEnvironmentVariableIsSet("KOLVEN_LONG_RUN")) {
        std::printf("The long run: set KOLVEN_LONG_RUN=1 to run it.\n");
        return 77;
    }
    QCoreApplication app(argc, argv);
    TestRandomUpdates test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_randomupdates.moc"
