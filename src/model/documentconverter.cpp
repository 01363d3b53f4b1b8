#include "documentconverter.h"

#include "contentfilter.h"
#include "documentdescriptor.h"
#include "jsonreader.h"

#include <QStringList>

#include <algorithm>
#include <climits>

namespace {

const QString kUnknown = QStringLiteral("?");
const QString kBye = QStringLiteral("BYE");
const QString kNothingChosenText = QStringLiteral("Aucune catégorie sélectionnée pour cet écran");

// markerList: 0 marks the volley of the first archer, 1 that of the second.
enum Marker { FirstArcher = 0, SecondArcher = 1 };

} // namespace

DocumentPicture DocumentConverter::picture(const QJsonObject &root, DocumentType::Type type,
                                           const ContentFilter &filter)
{
    bool removedAny = false;
    const QJsonObject chosen = filter.keepChosenCategories(root, type, removedAny);
    const JsonReader document(chosen);
    const DocumentDescriptor &descriptor = DocumentType::descriptor(type);
    DocumentPicture picture;
    picture.title = descriptor.title(document);
    picture.rows = descriptor.rows(document);
    picture.listName = descriptor.titleNamesTheList ? picture.title : QString();
    // A screen whose choice leaves nothing of the document says so rather
    // than going black.
    if (picture.rows.isEmpty() && removedAny)
        picture.rows = DisplayRows{DisplayRow::blank(), DisplayRow::title(kNothingChosenText)};
    picture.categories = ContentFilter::categoriesOf(root, type);
    return picture;
}

DisplayRows DocumentConverter::ranking(const QJsonArray &ranking)
{
    DisplayRows rows;
    // Room for every row at once: growing a list of a hundred thousand rows
    // step by step would copy it over and over.
    int capacity = 0;
    for (const QJsonValue &category : ranking)
        capacity += category.toObject().value(QLatin1String("archerList")).toArray().size() + 3;
    rows.reserve(capacity);
    for (const QJsonValue &category : ranking)
        appendCategory(rows, category.toObject());
    return rows;
}

void DocumentConverter::appendCategory(DisplayRows &rows, const QJsonObject &category)
{
    const JsonReader entry(category);
    if (!entry.truth(QLatin1String("runningCateg"), false))
        return;
    const QJsonArray archers = entry.array(QLatin1String("archerList"));
    if (archers.isEmpty())
        return;
    const int cut = entry.whole(QLatin1String("cut"), 0);

    rows.append(DisplayRow::blank());
    rows.append(DisplayRow::categ(entry.shownText(QLatin1String("categName"), QString())));
    int count = 0;
    for (const QJsonValue &value : archers) {
        const JsonReader ranked(value.toObject());
        const JsonReader archer(ranked.object(QLatin1String("archer")));
        rows.append(DisplayRow::rank(
            ranked.shownText(QLatin1String("rank"), kUnknown),
            archer.shownText(QLatin1String("name"), kUnknown),
            archer.shownText(QLatin1String("club"), kUnknown),
            archer.truncated(QLatin1String("volleyScore"), -1),
            archer.whole(QLatin1String("score0"), -1), archer.whole(QLatin1String("total"), -1),
            archer.whole(QLatin1String("shift"), 0), archer.whole(QLatin1String("trend"), 0),
            archer.shownText(QLatin1String("position"), kUnknown),
            ranked.truth(QLatin1String("currentRun"), true)));
        ++count;
        if (cut > 0 && cut == count)
            rows.append(DisplayRow::cut());
    }
}

DisplayRows DocumentConverter::teams(const QJsonObject &team)
{
    // Team categories are shown in the order of their names by UTF-16 code
    // units, whatever their order in the document text.
    QStringList names = team.keys();
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b) < 0; });

    DisplayRows rows;
    for (const QString &name : qAsConst(names)) {
        const QJsonArray teams = team.value(name).toArray();
        if (teams.isEmpty())
            continue;
        rows.append(DisplayRow::blank());
        rows.append(DisplayRow::categ(JsonReader::shown(QStringLiteral("- ") + name)));
        for (const QJsonValue &value : teams) {
            const JsonReader entry(value.toObject());
            rows.append(DisplayRow::team(entry.shownLabel(QLatin1String("rank"), kUnknown),
                                         entry.shownText(QLatin1String("name"), kUnknown),
                                         entry.whole(QLatin1String("score"), -1)));
        }
    }
    return rows;
}

DisplayRows DocumentConverter::positions(const QJsonArray &archerList)
{
    DisplayRows rows;
    if (archerList.isEmpty())
        return rows;
    rows.reserve(archerList.size() + 1);
    // A blank first row, as in rankings: a list that does not scroll has its
    // top row under the header for good.
    rows.append(DisplayRow::blank());
    for (const QJsonValue &value : archerList) {
        const JsonReader entry(value.toObject());
        rows.append(DisplayRow::position(entry.shownText(QLatin1String("name"), kUnknown),
                                         entry.shownText(QLatin1String("club"), kUnknown),
                                         entry.shownText(QLatin1String("categ"), kUnknown),
                                         entry.shownText(QLatin1String("position"), kUnknown),
                                         entry.truth(QLatin1String("trispot"), false)));
    }
    return rows;
}

DisplayRows DocumentConverter::matches(const QJsonArray &targetList)
{
    DisplayRows rows;
    rows.reserve(targetList.size() * 4);
    for (const QJsonValue &value : targetList)
        appendMatch(rows, value.toObject());
    return rows;
}

void DocumentConverter::appendMatch(DisplayRows &rows, const QJsonObject &target)
{
    const JsonReader entry(target);
    const int targetNumber = entry.whole(QLatin1String("target"), 0);
    const QString categ = entry.shownText(QLatin1String("categ"), QString());

    // The marks belong to the target: both archers get lists of its length.
    const QJsonArray markerList = entry.array(QLatin1String("markerList"));
    QVector<bool> marks[2];
    for (const QJsonValue &marker : markerList) {
        const int who = JsonReader::wholeValue(marker, -1);
        marks[0].append(who == FirstArcher);
        marks[1].append(who == SecondArcher);
    }
    const int winner = entry.whole(QLatin1String("winner"), -1);
    // Any other value than the index of one of the two archers: no winner yet.
    const bool decided = winner == FirstArcher || winner == SecondArcher;
    const bool tieBreak = entry.truth(QLatin1String("tieBreak"), false);

    rows.append(DisplayRow::blank());
    // "Cible %0 - %1", filled by hand so that a category holding "%1" stays as sent.
    rows.append(DisplayRow::title(QStringLiteral("Cible ") + QString::number(targetNumber) +
                                  QStringLiteral(" - ") + categ));

    const QJsonArray archers = entry.array(QLatin1String("archerList"));
    if (archers.size() != 2)
        return;
    for (int index = 0; index < 2; ++index) {
        const JsonReader archer(archers.at(index).toObject());
        int score = archer.whole(QLatin1String("score"), 0);
        MatchOutcome::Outcome outcome = winner == index ? MatchOutcome::Won
                                        : decided       ? MatchOutcome::Lost
                                                        : MatchOutcome::Undecided;
        // The winner of a tie-break is shown one point ahead, once the match
        // has reached its shoot-off (two volleys marked or more), and the row
        // says why. The largest score stays as it is rather than overflow.
        if (tieBreak && outcome == MatchOutcome::Won && markerList.size() >= 2 && score < INT_MAX) {
            ++score;
            outcome = MatchOutcome::WonOnTieBreak;
        }
        rows.append(DisplayRow::match(archer.whole(QLatin1String("initialRank"), 0),
                                      archer.shownText(QLatin1String("name"), kBye),
                                      volleyScores(archer.array(QLatin1String("volleyList"))),
                                      marks[index], score, outcome));
    }
}

QVector<int> DocumentConverter::volleyScores(const QJsonArray &volleyList)
{
    // The list ends before the first volley that is -1 or not a whole number.
    QVector<int> scores;
    for (const QJsonValue &value : volleyList) {
        const int score = JsonReader::wholeValue(value, -1);
        if (score == -1)
            break;
        scores.append(score);
    }
    return scores;
}
