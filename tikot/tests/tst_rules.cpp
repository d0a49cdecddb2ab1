#include "tikot/charging.h"
#include "tikot/forms/formats.h"
#include "tests/support/locales.h"

#include <QDateTime>
#include <QLocale>
#include <QtTest>

class TestRules : public QObject
{
    Q_OBJECT

private slots:
    void numberToText_data();
    void numberToText();
    void textReadsBack_data();
    void textReadsBack();
    void sharesAddUpWithoutDrift_data();
    void sharesAddUpWithoutDrift();
    void tariffByHour_data();
    void tariffByHour();
};

using support::czech;
using support::english;

void TestRules::numberToText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");

    QTest::newRow("price cs") << 2.4 << czech() << QStringLiteral("2,4");
    QTest::newRow("price en") << 2.4 << english() << QStringLiteral("2.4");
    QTest::newRow("whole number has no separator") << 60.0 << czech() << QStringLiteral("60");
    QTest::newRow("zero") << 0.0 << czech() << QStringLiteral("0");
    QTest::newRow("negative zero") << -0.0 << english() << QStringLiteral("0");
    QTest::newRow("no thousands separator cs") << 1234567.5 << czech() << QStringLiteral("1234567,5");
    QTest::newRow("no thousands separator en") << 1234567.5 << english() << QStringLiteral("1234567.5");
    QTest::newRow("share of heavy traffic") << 2.4 / 3 << czech() << QStringLiteral("0,8");
    QTest::newRow("share of light traffic") << 2.4 / 6 << english() << QStringLiteral("0.4");
    QTest::newRow("rounding error hidden") << 0.1 + 0.2 << english() << QStringLiteral("0.3");
    QTest::newRow("fifteen digits kept") << 1.23456789012345 << english() << QStringLiteral("1.23456789012345");
    QTest::newRow("sixteenth digit rounded") << 1.234567890123456 << english() << QStringLiteral("1.23456789012346");
}

void TestRules::numberToText()
{
    QFETCH(double, value);
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QCOMPARE(forms::numberToText(value, locale), text);
}

void TestRules::textReadsBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");

    QTest::newRow("comma under cs") << QStringLiteral("4,8") << czech() << 4.8;
    QTest::newRow("point under en") << QStringLiteral("4.8") << english() << 4.8;
    QTest::newRow("whole") << QStringLiteral("60") << czech() << 60.0;
    QTest::newRow("initial zero") << QStringLiteral("0") << english() << 0.0;
    QTest::newRow("no number") << QStringLiteral("Klepněte na Start") << czech() << 0.0;
    QTest::newRow("grouping is not a separator") << QStringLiteral("1,5") << english() << 0.0;
}

void TestRules::textReadsBack()
{
    QFETCH(QString, text);
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QCOMPARE(forms::textToNumber(text, locale), value);
}

void TestRules::sharesAddUpWithoutDrift_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("cs, 1 minute") << czech() << 1 << QStringLiteral("0,8");
    QTest::newRow("cs, 3 minutes") << czech() << 3 << QStringLiteral("2,4");
    QTest::newRow("cs, 7 minutes") << czech() << 7 << QStringLiteral("5,6");
    QTest::newRow("cs, 10 minutes") << czech() << 10 << QStringLiteral("8");
    QTest::newRow("cs, 123 minutes") << czech() << 123 << QStringLiteral("98,4");
    QTest::newRow("cs, 599 minutes") << czech() << 599 << QStringLiteral("479,2");
    QTest::newRow("cs, 600 minutes") << czech() << 600 << QStringLiteral("480");
    QTest::newRow("en, 7 minutes") << english() << 7 << QStringLiteral("5.6");
    QTest::newRow("en, 333 minutes") << english() << 333 << QStringLiteral("266.4");
    QTest::newRow("en, 600 minutes") << english() << 600 << QStringLiteral("480");
}

void TestRules::sharesAddUpWithoutDrift()
{
    // Every accrual goes through the label text, which cuts the sum to 15 digits: the
    // shown amounts stay exact multiples of 0.8 for a long call.
    QFETCH(QLocale, locale);
    QFETCH(int, minutes);
    QFETCH(QString, shown);
    QString text = QStringLiteral("0");
    for (int minute = 1; minute <= minutes; ++minute)
        text = forms::numberToText(forms::textToNumber(text, locale) + 2.4 / 3, locale);
    QCOMPARE(text, shown);
}

void TestRules::tariffByHour_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("minutesPerImpulse");

    const QString heavy = QStringLiteral("silný");
    const QString light = QStringLiteral("slabý");
    QTest::newRow("midnight") << 0 << light << 6;
    QTest::newRow("5 h") << 5 << light << 6;
    QTest::newRow("6 h") << 6 << heavy << 3;
    QTest::newRow("18 h") << 18 << heavy << 3;
    QTest::newRow("19 h") << 19 << light << 6;
    QTest::newRow("23 h") << 23 << light << 6;
}

void TestRules::tariffByHour()
{
    QFETCH(int, hour);
    QFETCH(QString, level);
    QFETCH(int, minutesPerImpulse);
    const tikot::Tariff tariff = tikot::tariffForHour(hour);
    QCOMPARE(tikot::levelText(tariff), level);
    QCOMPARE(tariff.minutesPerImpulse, minutesPerImpulse);
}

QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
