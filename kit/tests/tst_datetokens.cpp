/*
 * Checks kit::formatDateTokens() with tables of a pattern, a date and the exact text expected. One
 * table takes the names from a locale and also asks for the hour; the other starts from default
 * DateNames and changes only the date separator. Between them the rows fix the rules for leading
 * zeros, letter case, quoted text and characters that are not tokens.
 */
#include "kit/datetokens.h"
#include "tests/support/locales.h"

#include <QDateTime>
#include <QLocale>
#include <QtTest>

using support::czech;
using support::english;

// The date-token renderer both programs write their dates with.
class TestDateTokens : public QObject
{
    Q_OBJECT

private slots:
    // Names of the locale's language.
    void inLocales_data();
    void inLocales();
    // The C locale's names, with the date separator of the user's settings.
    void withSeparator_data();
    void withSeparator();
};

void TestDateTokens::inLocales_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");

    // The hours 9, 0 and 18 of these three serve the h rows: no leading zero, and a 24-hour clock.
    const QDateTime may5(QDate(1998, 5, 5), QTime(9, 7));
    const QDateTime june5(QDate(1998, 6, 5), QTime(0, 30));
    const QDateTime tuesday(QDate(2026, 12, 15), QTime(18, 59, 59));
    QTest::newRow("d.m.yyyy without zeros") << may5 << QStringLiteral("d.m.yyyy") << english() << QStringLiteral("5.5.1998");
    QTest::newRow("d.m.yyyy two digits") << tuesday << QStringLiteral("d.m.yyyy") << czech() << QStringLiteral("15.12.2026");
    QTest::newRow("dd.mm.yyyy with zeros") << june5 << QStringLiteral("dd.mm.yyyy") << czech() << QStringLiteral("05.06.1998");
    // mm is the month even with a time of 12:00 at hand, where minutes would give 00.
    QTest::newRow("mm with zero") << QDateTime(QDate(1999, 1, 20), QTime(12, 0)) << QStringLiteral("mm") << czech() << QStringLiteral("01");
    QTest::newRow("yyyy") << june5 << QStringLiteral("yyyy") << english() << QStringLiteral("1998");
    QTest::newRow("dddd in Czech") << tuesday << QStringLiteral("dddd") << czech() << QStringLiteral("úterý");
    QTest::newRow("dddd in English") << tuesday << QStringLiteral("dddd") << english() << QStringLiteral("Tuesday");
    QTest::newRow("h after midnight") << june5 << QStringLiteral("h") << czech() << QStringLiteral("0");
    QTest::newRow("h single digit") << may5 << QStringLiteral("h") << czech() << QStringLiteral("9");
    QTest::newRow("h evening") << tuesday << QStringLiteral("h") << english() << QStringLiteral("18");
}

void TestDateTokens::inLocales()
{
    QFETCH(QDateTime, when);
    QFETCH(QString, pattern);
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QCOMPARE(kit::formatDateTokens(pattern, when, kit::DateNames::fromLocale(locale)), text);
}

void TestDateTokens::withSeparator_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");

    const QDate december(2026, 12, 15); // a Tuesday
    const QDate march(2026, 3, 5);      // a Thursday
    const QChar slash = QLatin1Char('/');
    const QChar dot = QLatin1Char('.');
    QTest::newRow("default pattern") << u"m/d/yy"_qs << slash << december << u"12/15/26"_qs;
    // Only a slash in the pattern gives way to the separator: 5 March with a dot gives 3.5.26,
    // while the next two rows keep their dots although the separator is a slash.
    QTest::newRow("slash becomes the separator") << u"m/d/yy"_qs << dot << march << u"3.5.26"_qs;
    QTest::newRow("no leading zeros") << u"d.m.yyyy"_qs << slash << march << u"5.3.2026"_qs;
    QTest::newRow("leading zeros") << u"dd.mm.yyyy"_qs << slash << march << u"05.03.2026"_qs;
    QTest::newRow("capitals") << u"DD/MM/YYYY"_qs << dot << march << u"05.03.2026"_qs;
    // Case may even change within one token: Dd counts as dd and yY as yy.
    QTest::newRow("mixed case") << u"Dd/mM/yY"_qs << dot << march << u"05.03.26"_qs;
    QTest::newRow("short names") << u"ddd d mmm"_qs << slash << march << u"Thu 5 Mar"_qs;
    QTest::newRow("full names") << u"dddd, mmmm d, yyyy"_qs << slash << december
                                << u"Tuesday, December 15, 2026"_qs;
    // The last two digits keep their zero: 2005 gives 05, not 5.
    QTest::newRow("two-digit year of 2005") << u"yy"_qs << slash << QDate(2005, 1, 2) << u"05"_qs;
    // Quoted text loses its quotes and is otherwise untouched, its slash included; the d/m after
    // it becomes 5.3.
    QTest::newRow("double-quoted text") << u"\"dd/mm\" d/m"_qs << dot << march << u"dd/mm 5.3"_qs;
    QTest::newRow("single-quoted text") << u"'Dnes je' dddd"_qs << slash << march
                                        << u"Dnes je Thursday"_qs;
    // A quote that is never closed runs to the end of the pattern, so mm stays as letters.
    QTest::newRow("unterminated quote") << u"d 'mm"_qs << slash << march << u"5 mm"_qs;
    QTest::newRow("other characters stand") << u"d-m-yyyy (x)"_qs << slash << march
                                            << u"5-3-2026 (x)"_qs;
}

void TestDateTokens::withSeparator()
{
    QFETCH(QString, pattern);
    QFETCH(QChar, separator);
    QFETCH(QDate, date);
    QFETCH(QString, expected);

    kit::DateNames names;
    // The names stay the default ones, so the English Thu and Mar are expected whatever the
    // language of the machine.
    names.dateSeparator = separator;
    // The time only fills the QDateTime; no pattern in this table asks for the hour.
    QCOMPARE(kit::formatDateTokens(pattern, QDateTime(date, QTime(0, 0)), names), expected);
}

// No window is made, so the test runs without a display.
QTEST_GUILESS_MAIN(TestDateTokens)
#include "tst_datetokens.moc"
