// What the operator writes for the broker and the device, and how inputs are named in
// commands: broker URLs, device IDs and base topics, and the options of a selection.
#include "MqttAddress.h"
#include "MqttCommands.h"

#include <QtTest>

class TstMqttAddress : public QObject
{
    Q_OBJECT
private slots:
    void brokerUrls_data();
    void brokerUrls();
    void deviceIdsAndBaseTopics();
    void everyOptionNamesOneInput();
};

void TstMqttAddress::brokerUrls_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "mqtt://broker.lan" << true << false << "broker.lan" << 1883 << ""
                           << ""
                           << "mqtt://broker.lan";
    QTest::newRow("tls, port, user") << " mqtts://panel:s%40cret@10.0.0.5:8884/ " << true << true
                                     << "10.0.0.5" << 8884 << "panel"
                                     << "s@cret"
                                     << "mqtts://panel@10.0.0.5:8884";
    QTest::newRow("ipv6") << "mqtt://[::1]:1884" << true << false << "::1" << 1884 << ""
                          << ""
                          << "mqtt://[::1]:1884";
    QTest::newRow("other scheme") << "http://broker" << false << false << "" << 0 << ""
                                  << ""
                                  << "";
    QTest::newRow("no scheme") << "broker:1883" << false << false << "" << 0 << ""
                               << ""
                               << "";
    QTest::newRow("no host") << "mqtt://:1883" << false << false << "" << 0 << ""
                             << ""
                             << "";
    QTest::newRow("bad port") << "mqtt://broker:99999" << false << false << "" << 0 << ""
                              << ""
                              << "";
    QTest::newRow("path") << "mqtt://broker/topic" << false << false << "" << 0 << ""
                          << ""
                          << "";
    QTest::newRow("password alone") << "mqtt://:pw@broker" << false << false << "" << 0 << ""
                                    << ""
                                    << "";
    QTest::newRow("empty") << "  " << false << false << "" << 0 << ""
                           << ""
                           << "";
}

void TstMqttAddress::brokerUrls()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    MqttAddress::BrokerUrl url;
    QString why;
    QCOMPARE(MqttAddress::parseUrl(text, &url, &why), ok);
    if (!ok) {
        QVERIFY(!why.isEmpty());
        return;
    }
    QTEST(url.tls, "tls");
    QTEST(url.host, "host");
    QTEST(url.port, "port");
    QTEST(url.user, "user");
    QTEST(url.password, "password");
    QTEST(MqttAddress::displayUrl(url), "shown");
}

void TstMqttAddress::deviceIdsAndBaseTopics()
{
    QCOMPARE(MqttAddress::deviceIdFrom(QStringLiteral("Hall A")), QStringLiteral("hall-a"));
    QCOMPARE(MqttAddress::deviceIdFrom(QStringLiteral("  Room #2 / Stage_Left ")),
             QStringLiteral("room-2-stage_left"));
    const QString chinese = MqttAddress::deviceIdFrom(QStringLiteral("礼堂"));
    QVERIFY2(chinese.startsWith(QLatin1String("device-")) && MqttAddress::validDeviceId(chinese),
             qPrintable(chinese));
    QCOMPARE(MqttAddress::deviceIdFrom(QString(100, QLatin1Char('x'))).size(), MqttAddress::kMaxDeviceId);
    QVERIFY(!MqttAddress::validDeviceId(QStringLiteral("Hall A")));
    QVERIFY(!MqttAddress::validDeviceId(QString()));

    QVERIFY(MqttAddress::validBaseTopic(QStringLiteral("building/floor 2/room-b")));
    for (const char *bad : {"", "a/#", "a/+/b", "/a", "a/", "a//b", "$SYS/x"})
        QVERIFY2(!MqttAddress::validBaseTopic(QString::fromLatin1(bad)), bad);
}

void TstMqttAddress::everyOptionNamesOneInput()
{
    // Unnamed inputs show their numbers; shared names and names that are another input's
    // number get the input's own number.
    const QStringList options = MqttCommands::inputOptions({"", "PC", "PC", "1", "Camera\n", "5", "PC (2)"});
    QCOMPARE(options, (QStringList{"1", "PC (2)", "PC (3)", "1 (4)", "Camera", "5 (6)", "PC (2) (7)"}));
    MqttCommands::DeviceView view{7, 4, options};
    for (int i = 0; i < options.size(); ++i)
        QCOMPARE(MqttCommands::resolveInput(options.at(i), view), i + 1);
    QCOMPARE(MqttCommands::resolveInput(QStringLiteral(" 3 "), view), 3);
    QCOMPARE(MqttCommands::resolveInput(QStringLiteral("PC"), view), 0);
    QCOMPARE(MqttCommands::resolveInput(QStringLiteral("8"), view), 0);
}

QTEST_GUILESS_MAIN(TstMqttAddress)
#include "tst_mqttaddress.moc"
