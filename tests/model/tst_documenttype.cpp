/*
 * Checks that each document type keeps its wire name, its label and its choice label, and that the
 * wire name leads back to the same type. Each row of a data table feeds one run of the test with
 * the same name. A second check walks the enumeration through Qt's meta-object data, so it also
 * reaches a type that the hand-written table lacks.
 */
#include "model/documentdescriptor.h"
#include "model/documenttype.h"

#include <QMetaEnum>

#include <QtTest>

// The names of the document types are what documents carry in `dataType` and
// what a stored choice of types holds: they never change.
class TestDocumentType : public QObject
{
    Q_OBJECT

private slots:
    void namesOfEachType_data();
    void namesOfEachType();
    void everyTypeIsDescribed();
    void otherNamesAreNoType_data();
    void otherNamesAreNoType();
};

void TestDocumentType::namesOfEachType_data()
{
    QTest::addColumn<DocumentType::Type>("type");
    QTest::addColumn<QString>("wire");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("choiceLabel");
    // Ranking is the one row whose label and choice label differ, so only this row can catch the
    // two being swapped.
    QTest::newRow("ranking") << DocumentType::Ranking << "ranking"
                             << "Classement"
                             << "Classements";
    QTest::newRow("position") << DocumentType::Position << "position"
                              << "Positions"
                              << "Positions";
    QTest::newRow("matches") << DocumentType::Matches << "matches"
                             << "Matchs"
                             << "Matchs";
}

void TestDocumentType::namesOfEachType()
{
    QFETCH(DocumentType::Type, type);
    QFETCH(QString, wire);
    QFETCH(QString, label);
    QFETCH(QString, choiceLabel);

    QCOMPARE(DocumentType::wireName(type), wire);
    QCOMPARE(DocumentType::fromWireName(wire), std::optional<DocumentType::Type>(type));
    QCOMPARE(DocumentType::label(type), label);
    QCOMPARE(DocumentType::choiceLabel(type), choiceLabel);
    QVERIFY(DocumentType::all().contains(type));
    // Both lists must keep the same order, so that an index in one selects the same type in the
    // other. An absent wire name gives -1, which cannot match because the line above found the
    // type in the list.
    QCOMPARE(DocumentType::wireNames().indexOf(wire), DocumentType::all().indexOf(type));
    QCOMPARE(DocumentType::all().size(), DocumentType::Count);
}

// A type added to the enumeration and not to the table of descriptors would
// be converted, filtered and named as another type.
void TestDocumentType::everyTypeIsDescribed()
{
    const QMetaEnum types = QMetaEnum::fromType<DocumentType::Type>();
    // A failed QCOMPARE returns from the function, so no descriptor is looked up when the
    // enumeration and the count disagree.
    QCOMPARE(types.keyCount(), DocumentType::Count);
    for (int k = 0; k < types.keyCount(); ++k) {
        const auto type = DocumentType::Type(types.value(k));
        const DocumentDescriptor &descriptor = DocumentType::descriptor(type);
        QVERIFY2(descriptor.type == type, types.key(k));
        QVERIFY2(descriptor.title && descriptor.rows && descriptor.categoryLists.front().key,
                 types.key(k));
    }
}

void TestDocumentType::otherNamesAreNoType_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("other case") << "Ranking";
    QTest::newRow("the enumeration's key") << "Matches";
    // The lookup neither trims nor folds case: the name must match exactly.
    QTest::newRow("trailing space") << "position ";
    QTest::newRow("a label") << "Classement";
}

void TestDocumentType::otherNamesAreNoType()
{
    QFETCH(QString, name);
    QVERIFY(!DocumentType::fromWireName(name).has_value());
}

QTEST_APPLESS_MAIN(TestDocumentType)

#include "tst_documenttype.moc"
