#include "tikot/charging.h"
#include "tikot/forms/formats.h"
#include "kit/datetokens.h"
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
    void datePatterns_data();
    void datePatterns();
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
    QTest::newRow("cs") << czech();
    QTest::newRow("en") << english();
}

void TestRules::sharesAddUpWithoutDrift()
{
    // Every accrual goes through the label text, which cuts the sum to 15 digits: the
    // shown amounts stay exact multiples of 0.8 for a long call.
    QFETCH(QLocale, locale);
    QString text = QStringLiteral("0");
    for (int minute = 1; minute <= 600; ++minute) {
        text = forms::numberToText(forms::textToNumber(text, locale) + 2.4 / 3, locale);
        const QString expected = forms::numberToText(minute * 8 / 10.0, locale);
        QCOMPARE(text, expected);
    }
    QCOMPARE(text, QStringLiteral("480"));
}

void TestRules::datePatterns_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");

    const QDateTime may5(QDate(1998, 5, 5), QTime(9, 7));
    const QDateTime june5(QDate(1998, 6, 5), QTime(0, 30));
    const QDateTime tuesday(QDate(2026, 12, 15), QTime(18, 59, 59));
    QTest::newRow("d.m.yyyy without zeros") << may5 << QStringLiteral("d.m.yyyy") << english() << QStringLiteral("5.5.1998");
    QTest::newRow("d.m.yyyy two digits") << tuesday << QStringLiteral("d.m.yyyy") << czech() << QStringLiteral("15.12.2026");
    QTest::newRow("dd.mm.yyyy with zeros") << june5 << QStringLiteral("dd.mm.yyyy") << czech() << QStringLiteral("05.06.1998");
    QTest::newRow("mm with zero") << QDateTime(QDate(1999, 1, 20), QTime(12, 0)) << QStringLiteral("mm") << czech() << QStringLiteral("01");
    QTest::newRow("yyyy") << june5 << QStringLiteral("yyyy") << english() << QStringLiteral("1998");
    QTest::newRow("dddd in Czech") << tuesday << QStringLiteral("dddd") << czech() << QStringLiteral("úterý");
    QTest::newRow("dddd in English") << tuesday << QStringLiteral("dddd") << english() << QStringLiteral("Tuesday");
    QTest::newRow("h after midnight") << june5 << QStringLiteral("h") << czech() << QStringLiteral("0");
    QTest::newRow("h single digit") << may5 << QStringLiteral("h") << czech() << QStringLiteral("9");
    QTest::newRow("h evening") << tuesday << QStringLiteral("h") << english() << QStringLiteral("18");
}

void TestRules::datePatterns()
{
    QFETCH(QDateTime, when);
    QFETCH(QString, pattern);
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QCOMPARE(kit::formatDateTokens(pattern, when, kit::DateNames::fromLocale(locale)), text);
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
