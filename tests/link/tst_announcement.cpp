/*
 * Checks the text format of an announcement both ways: parsing datagrams from a table of rows, and
 * parsing back what toDatagram() writes. The rows pin down fields split at commas, with the host
 * in the fourth and the port in the sixth. Parsing yields an optional, empty when no usable port
 * is found; the range of the port is not checked at this stage.
 */
#include "link/announcement.h"

#include <QtTest>

class TestAnnouncement : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void datagramReadsBack_data();
    void datagramReadsBack();
};

void TestAnnouncement::parse_data()
{
    // Where isAnnouncement is false, host and port are placeholders that parse() does not compare.
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("isAnnouncement");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");

    QTest::newRow("six fields") << QByteArray("a,b,c,192.168.1.20,d,6000") << true << "192.168.1.20"
                                << 6000;
    QTest::newRow("more fields are not read")
        << QByteArray("a,b,c,srv,e,6000,f,g") << true << "srv" << 6000;
    QTest::newRow("five fields") << QByteArray("a,b,c,srv,e") << false << "" << 0;
    QTest::newRow("port not a number") << QByteArray("a,b,c,srv,e,port") << false << "" << 0;
    QTest::newRow("port with trailing text") << QByteArray("a,b,c,srv,e,6000x") << false << "" << 0;
    QTest::newRow("empty port field") << QByteArray("a,b,c,srv,e,") << false << "" << 0;
    QTest::newRow("white space around the port")
        << QByteArray("a,b,c,srv,e, \t6000 \r\n") << true << "srv" << 6000;
    QTest::newRow("host taken as received, blanks included")
        << QByteArray("a,b,c, srv ,e,6000") << true << " srv " << 6000;
    QTest::newRow("empty host") << QByteArray("a,b,c,,e,6000") << true << "" << 6000;
    QTest::newRow("all other fields empty") << QByteArray(",,,srv,,6000") << true << "srv" << 6000;
    QTest::newRow("port beyond TCP passed on")
        << QByteArray("a,b,c,srv,e,70000") << true << "srv" << 70000;
    QTest::newRow("negative port passed on") << QByteArray("a,b,c,srv,e,-1") << true << "srv" << -1;
    // Does not fit in an int, whose largest value is 2147483647, so it counts as no number, unlike
    // 70000 above.
    QTest::newRow("port beyond int") << QByteArray("a,b,c,srv,e,99999999999") << false << "" << 0;
    // The explicit length, 16 characters + the zero + 4 more = 21, keeps the zero byte in the
    // array; without it the text would end there before the parser sees it.
    QTest::newRow("zero byte ends the text")
        << QByteArray("a,b,c,srv,e,6000\0,x,y", 21) << true << "srv" << 6000;
    // Before the zero stands a,b,c,srv, which holds no port field.
    QTest::newRow("zero byte cuts to five fields")
        << QByteArray("a,b,c,srv\0,e,6000", 17) << false << "" << 0;
    QTest::newRow("UTF-8 host") << QByteArray("a,b,c,salle-\xc3\xa9t\xc3\xa9,e,6000") << true
                                << QString::fromUtf8("salle-été") << 6000;
    QTest::newRow("empty datagram") << QByteArray() << false << "" << 0;
}

void TestAnnouncement::parse()
{
    QFETCH(QByteArray, datagram);
    QFETCH(bool, isAnnouncement);

    const std::optional<Announcement> announcement = Announcement::parse(datagram);
    QCOMPARE(announcement.has_value(), isAnnouncement);
    if (announcement) {
        QTEST(announcement->host, "host");
        QTEST(announcement->port, "port");
    }
}

void TestAnnouncement::datagramReadsBack_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("canAnnounce");

    QTest::newRow("address") << "192.168.1.20" << 6000 << true;
    QTest::newRow("UTF-8 name") << QString::fromUtf8("salle-été") << 1 << true;
    QTest::newRow("empty host") << "" << 65535 << true;
    QTest::newRow("comma") << "10.0.0.1,x,7000" << 6000 << false;
    QTest::newRow("zero byte") << QStringLiteral("srv") + QChar(u'\0') << 6000 << false;
}

// What the simulator and the test servers send is read back as sent.
void TestAnnouncement::datagramReadsBack()
{
    QFETCH(QString, host);
    QFETCH(int, port);

    QTEST(Announcement::canAnnounce(host), "canAnnounce");
    if (!Announcement::canAnnounce(host))
        return;
    const QByteArray datagram = Announcement{host, port}.toDatagram(QStringLiteral("feed"));
    const std::optional<Announcement> announcement = Announcement::parse(datagram);
    QVERIFY(announcement);
    QCOMPARE(announcement->host, host);
    QCOMPARE(announcement->port, port);
}

// No application object: nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestAnnouncement)
#include "tst_announcement.moc"
