#include "deskclock/diskfigures.h"
#include "deskclock/regional.h"
#include "tests/support/locales.h"

#include <QDate>
#include <QLocale>
#include <QTemporaryDir>
#include <QTime>
#include <QtTest>

#include <limits>

using deskclock::DiskSpace;
using deskclock::RegionalSettings;

// QtTest pairs each table with its test by name: it calls timeText_data() first, then timeText()
// once for each row. Renaming one without the other breaks the pair. Within a table, the values
// streamed into a row must follow the order and the exact types of the addColumn calls, and QFETCH
// must repeat the column's name and type; a mismatch shows up when the test runs, not when it
// compiles.
class TestRules : public QObject
{
    Q_OBJECT

private slots:
    void timeText_data();
    void timeText();
    void settingsFromLocale_data();
    void settingsFromLocale();
    void settingsFromFormats_data();
    void settingsFromFormats();
    void czechNamesInDates();
    void diskFigures_data();
    void diskFigures();
    void queryOfMissingDirectoryGivesZero();
    void gaugeSteps_data();
    void gaugeSteps();
};

// The first three columns are the switches under test. Each row then gives both the format string
// and the finished text, so a failure shows whether the pattern or its rendering went wrong.
void TestRules::timeText_data()
{
    QTest::addColumn<bool>("leadingZero");
    QTest::addColumn<bool>("twelveHour");
    QTest::addColumn<bool>("markerFirst");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    const QChar colon = QLatin1Char(':');
    const QTime morning(9, 5, 7);
    const QTime evening(21, 5, 7);
    QTest::newRow("24h, no leading zero") << false << false << false << colon << morning
                                          << u"h:mm:ss"_qs << u"9:05:07"_qs;
    QTest::newRow("24h, leading zero") << true << false << false << colon << morning
                                       << u"hh:mm:ss"_qs << u"09:05:07"_qs;
    QTest::newRow("24h, evening") << false << false << false << colon << evening
                                  << u"h:mm:ss"_qs << u"21:05:07"_qs;
    // Hour 0 keeps one digit on the 24-hour clock: 0:00:09 without the leading zero, 00:00:09 with
    // it.
    QTest::newRow("24h, midnight without zero") << false << false << false << colon << QTime(0, 0, 9)
                                                << u"h:mm:ss"_qs << u"0:00:09"_qs;
    QTest::newRow("24h, midnight with zero") << true << false << false << colon << QTime(0, 0, 9)
                                             << u"hh:mm:ss"_qs << u"00:00:09"_qs;
    QTest::newRow("12h, marker after, evening") << false << true << false << colon << evening
                                                << u"h:mm:ss AMPM"_qs << u"9:05:07 pm"_qs;
    QTest::newRow("12h, marker after, morning") << false << true << false << colon << morning
                                                << u"h:mm:ss AMPM"_qs << u"9:05:07 am"_qs;
    QTest::newRow("12h, leading zero") << true << true << false << colon << morning
                                       << u"hh:mm:ss AMPM"_qs << u"09:05:07 am"_qs;
    QTest::newRow("12h, marker first") << false << true << true << colon << evening
                                       << u"AMPM h:mm:ss"_qs << u"pm 9:05:07"_qs;
    // Hours 0 and 12 both show as 12 on the twelve-hour clock and differ only in the marker:
    // 0:30:00 gives 12:30:00 am and 12:00:00 gives 12:00:00 pm. A plain hour modulo 12 would print
    // 0 for both.
    QTest::newRow("12h, midnight is 12 am") << false << true << false << colon << QTime(0, 30, 0)
                                            << u"h:mm:ss AMPM"_qs << u"12:30:00 am"_qs;
    QTest::newRow("12h, noon is 12 pm") << false << true << false << colon << QTime(12, 0, 0)
                                        << u"h:mm:ss AMPM"_qs << u"12:00:00 pm"_qs;
    QTest::newRow("12h, 11:59:59 pm") << false << true << false << colon << QTime(23, 59, 59)
                                      << u"h:mm:ss AMPM"_qs << u"11:59:59 pm"_qs;
    // The format string keeps its colons whatever the separator is; the dot appears only in the
    // finished text. So h:mm:ss with a dot turns 21:05:07 into 21.05.07.
    QTest::newRow("separator dot") << false << false << false << QChar(u'.') << evening
                                   << u"h:mm:ss"_qs << u"21.05.07"_qs;
    QTest::newRow("separator dot, 12h") << true << true << true << QChar(u'.') << morning
                                        << u"AMPM hh:mm:ss"_qs << u"am 09.05.07"_qs;
}

void TestRules::timeText()
{
    QFETCH(bool, leadingZero);
    QFETCH(bool, twelveHour);
    QFETCH(bool, markerFirst);
    QFETCH(QChar, separator);
    QFETCH(QTime, time);
    QFETCH(QString, format);
    QFETCH(QString, expected);

    // The marker names are left at their defaults, which is where the lower-case am and pm in the
    // expected texts come from.
    RegionalSettings settings;
    settings.hourLeadingZero = leadingZero;
    settings.twelveHourClock = twelveHour;
    settings.markerFirst = markerFirst;
    settings.names.timeSeparator = separator;
    QCOMPARE(deskclock::longTimeFormat(settings), format);
    QCOMPARE(deskclock::timeText(time, settings), expected);
}

// The locales are built by name, so the expected values rest on the locale data inside Qt and not
// on the settings of the machine. A Qt release with different data for one of these locales can
// change a row without any change in the clock's own code.
void TestRules::settingsFromLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("timeFormat");
    QTest::addColumn<QString>("datePattern");
    QTest::addColumn<QString>("eveningText");
    QTest::addColumn<QString>("morningText");
    QTest::addColumn<QString>("dateText");

    const auto locale = [](const char *name) { return QLocale(QString::fromLatin1(name)); };
    QTest::newRow("Czech") << locale("cs_CZ") << u"h:mm:ss"_qs << u"dd.mm.yy"_qs
                           << u"21:05:07"_qs << u"9:05:07"_qs << u"15.12.26"_qs;
    QTest::newRow("English (US)") << locale("en_US") << u"h:mm:ss AMPM"_qs << u"m/d/yy"_qs
                                  << u"9:05:07 PM"_qs << u"9:05:07 AM"_qs << u"12/15/26"_qs;
    QTest::newRow("German: leading zero") << locale("de_DE") << u"hh:mm:ss"_qs << u"dd.mm.yy"_qs
                                          << u"21:05:07"_qs << u"09:05:07"_qs << u"15.12.26"_qs;
    QTest::newRow("Finnish: dot separator") << locale("fi_FI") << u"h:mm:ss"_qs << u"d.m.yyyy"_qs
                                            << u"21.05.07"_qs << u"9.05.07"_qs << u"15.12.2026"_qs;
    // The long time pattern puts words between the parts; the separator comes from the short one.
    QTest::newRow("Korean: marker first") << locale("ko_KR") << u"AMPM h:mm:ss"_qs
                                          << u"yy. m. d."_qs << u"오후 9:05:07"_qs
                                          << u"오전 9:05:07"_qs << u"26. 12. 15."_qs;
    // The literal letter must arrive in double quotes, while the dot after it stays outside them.
    // In the finished text the quotes are gone and the letter remains: 15.12.26 г.
    QTest::newRow("Bulgarian: quoted letter") << locale("bg_BG") << u"h:mm:ss"_qs
                                              << u"d.mm.yy \"г\"."_qs << u"21:05:07"_qs
                                              << u"9:05:07"_qs << u"15.12.26 г."_qs;
}

void TestRules::settingsFromLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, timeFormat);
    QFETCH(QString, datePattern);
    QFETCH(QString, eveningText);
    QFETCH(QString, morningText);
    QFETCH(QString, dateText);

    const RegionalSettings settings = RegionalSettings::fromLocale(locale);
    QCOMPARE(deskclock::longTimeFormat(settings), timeFormat);
    QCOMPARE(settings.shortDatePattern, datePattern);
    // Two times are needed to cover the switches: 21:05:07 tells a 24-hour clock from a
    // twelve-hour one, and 9:05:07 shows whether a single-digit hour gets its leading zero.
    QCOMPARE(deskclock::timeText(QTime(21, 5, 7), settings), eveningText);
    QCOMPARE(deskclock::timeText(QTime(9, 5, 7), settings), morningText);
    // Day 15 can't be taken for a month, so a swapped day and month would show. Both numbers have
    // two digits, though, so the text can't tell d from dd; the pattern comparison above covers
    // that.
    QCOMPARE(deskclock::dateText(QDate(2026, 12, 15), settings), dateText);
}

void TestRules::settingsFromFormats_data()
{
    // Patterns no locale of Qt's holds today but a user's own settings may: a doubled quote
    // stands for the quote itself, outside quoted text and inside it.
    QTest::addColumn<QString>("longTime");
    QTest::addColumn<QString>("shortDate");
    QTest::addColumn<QString>("timeFormat");
    QTest::addColumn<QString>("datePattern");
    QTest::addColumn<QString>("dateText");

    QTest::newRow("doubled quote before the hour") << u"''H:mm:ss"_qs << u"d.M.yyyy"_qs << u"h:mm:ss"_qs
                                                   << u"d.m.yyyy"_qs << u"15.12.2026"_qs;
    // Each doubled quote between the fields becomes one apostrophe wrapped in double quotes, so
    // d''M''yy turns into d"'"m"'"yy and the date reads 15'12'26.
    QTest::newRow("doubled quotes between the fields") << u"HH:mm:ss"_qs << u"d''M''yy"_qs << u"hh:mm:ss"_qs
                                                       << u"d\"'\"m\"'\"yy"_qs << u"15'12'26"_qs;
    // The quoted text is split into three pieces that touch: "o", "'" and "k". Where two pieces
    // meet, the closing and opening quotes stand side by side, and the date formatter must read
    // them as an end and a start, not as a quote to print. The result is o'k.
    QTest::newRow("doubled quote in quoted text") << u"h:mm:ss AP"_qs << u"d.M.yyyy 'o''k'"_qs
                                                  << u"h:mm:ss AMPM"_qs << u"d.m.yyyy \"o\"\"'\"\"k\""_qs
                                                  << u"15.12.2026 o'k"_qs;
}

void TestRules::settingsFromFormats()
{
    QFETCH(QString, longTime);
    QFETCH(QString, shortDate);
    QFETCH(QString, timeFormat);
    QFETCH(QString, datePattern);
    QFETCH(QString, dateText);

    const deskclock::LocaleFormats formats{.longTime = longTime, .shortDate = shortDate};
    // Default names are enough here, because the date patterns in the table hold only numeric
    // fields and literals.
    const RegionalSettings settings = RegionalSettings::fromFormats(formats, kit::DateNames());
    QCOMPARE(deskclock::longTimeFormat(settings), timeFormat);
    QCOMPARE(settings.shortDatePattern, datePattern);
    QCOMPARE(deskclock::dateText(QDate(2026, 12, 15), settings), dateText);
}

// Dates with names use a pattern passed in directly, not the short date pattern of the settings.
// After a day number Czech puts the month in the genitive, hence prosince and not prosinec. The
// short forms come from ddd and mmm: 2 August 2026 is a Sunday, so ne and srp.
void TestRules::czechNamesInDates()
{
    const RegionalSettings settings = RegionalSettings::fromLocale(support::czech());
    QCOMPARE(deskclock::formatDate(u"dddd d. mmmm yyyy"_qs, QDate(2026, 12, 15), settings),
             u"úterý 15. prosince 2026"_qs);
    QCOMPARE(deskclock::formatDate(u"ddd d. mmm"_qs, QDate(2026, 8, 2), settings), u"ne 2. srp"_qs);
    QCOMPARE(settings.names.morning, u"dop."_qs);
    QCOMPARE(settings.names.afternoon, u"odp."_qs);
}

void TestRules::diskFigures_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint64>("freeBytes");
    QTest::addColumn<quint64>("totalBytes");
    QTest::addColumn<quint64>("freeFigure");
    QTest::addColumn<quint64>("totalFigure");
    QTest::addColumn<QString>("freeText");
    QTest::addColumn<QString>("totalText");

    // Kept in 64 bits, since products such as 4000 * gb don't fit into 32.
    const quint64 gb = 1024ull * 1024 * 1024;
    const quint64 max = std::numeric_limits<quint64>::max();
    // Megabytes are whole units of 1048576 bytes, rounded down: 1048575 bytes give 0, and in the
    // next row 2097151 bytes, one short of 2 MB, still give 1.
    QTest::newRow("one byte short of 1 MB") << true << 1048575ull << 1048575ull << 0ull << 0ull
                                            << u"Volné místo na C: je 0 MB."_qs
                                            << u"Celkem má disk C: 0 MB."_qs;
    QTest::newRow("exactly 1 MB") << true << 1048576ull << 2097151ull << 1ull << 1ull
                                  << u"Volné místo na C: je 1 MB."_qs
                                  << u"Celkem má disk C: 1 MB."_qs;
    QTest::newRow("10 GB, 3 GB free") << true << 3 * gb << 10 * gb << 3072ull << 10240ull
                                      << u"Volné místo na C: je 3072 MB."_qs
                                      << u"Celkem má disk C: 10240 MB."_qs;
    QTest::newRow("no thousands separators") << true << 1500 * gb << 4000 * gb << 1536000ull
                                             << 4096000ull << u"Volné místo na C: je 1536000 MB."_qs
                                             << u"Celkem má disk C: 4096000 MB."_qs;
    QTest::newRow("beyond 32 bits of bytes") << true << 5 * gb + 1048575 << 8 * gb << 5120ull
                                             << 8192ull << u"Volné místo na C: je 5120 MB."_qs
                                             << u"Celkem má disk C: 8192 MB."_qs;
    // The largest byte count, 2^64 - 1, divided by 2^20 and rounded down is 2^44 - 1, or
    // 17592186044415. The figures therefore need 64 bits as well, in the number and in the text.
    QTest::newRow("largest counts") << true << max << max << 17592186044415ull << 17592186044415ull
                                    << u"Volné místo na C: je 17592186044415 MB."_qs
                                    << u"Celkem má disk C: 17592186044415 MB."_qs;
    // The byte counts are deliberately not zero: the figures must become 0 because ok is false,
    // not because the query happened to return zeros.
    QTest::newRow("query fails") << false << 3 * gb << 10 * gb << 0ull << 0ull
                                 << u"Volné místo na C: je 0 MB."_qs
                                 << u"Celkem má disk C: 0 MB."_qs;
}

void TestRules::diskFigures()
{
    QFETCH(bool, ok);
    QFETCH(quint64, freeBytes);
    QFETCH(quint64, totalBytes);
    QFETCH(quint64, freeFigure);
    QFETCH(quint64, totalFigure);
    QFETCH(QString, freeText);
    QFETCH(QString, totalText);

    QStringList askedRoots;
    const deskclock::DiskQuery query = [&](const QString &root) {
        askedRoots << root;
        return DiskSpace{ok, freeBytes, totalBytes};
    };
    const quint64 free = deskclock::freeMegabytes(query, u"/tmp/c"_qs);
    const quint64 total = deskclock::totalMegabytes(query, u"/tmp/c"_qs);
    QCOMPARE(free, freeFigure);
    QCOMPARE(total, totalFigure);
    // Each figure makes exactly one query of its own, with the root passed on unchanged. Caching
    // the first answer would fail here.
    QCOMPARE(askedRoots, QStringList({u"/tmp/c"_qs, u"/tmp/c"_qs}));
    QCOMPARE(deskclock::freeSpaceText(free), freeText);
    QCOMPARE(deskclock::totalSpaceText(total), totalText);
}

void TestRules::queryOfMissingDirectoryGivesZero()
{
    // The real volume query, asked about a directory that does not exist: no volume
    // answers, and both figures read 0.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // filePath() only joins the names and creates nothing, so the directory is missing while its
    // parent exists.
    const QString missing = dir.filePath(u"no-such-directory"_qs);
    QVERIFY(!deskclock::queryVolume(missing).ok);
    QCOMPARE(deskclock::freeMegabytes(&deskclock::queryVolume, missing), 0u);
    QCOMPARE(deskclock::totalMegabytes(&deskclock::queryVolume, missing), 0u);
    // The directory around it is on a volume that answers.
    QVERIFY(deskclock::queryVolume(dir.path()).ok);
}

// The gauge works in int while the figures are 64-bit. Figures that fit are passed through; larger
// ones are both shifted right by the same number of bits, which keeps their ratio.
void TestRules::gaugeSteps_data()
{
    QTest::addColumn<quint64>("maximumFigure");
    QTest::addColumn<quint64>("positionFigure");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("position");

    // Held as quint64 so that intMax + 1 further down is 2^31 and doesn't overflow an int.
    const quint64 intMax = std::numeric_limits<int>::max();
    const quint64 max = std::numeric_limits<quint64>::max() / 1048576;
    QTest::newRow("empty disk figures") << 0ull << 0ull << 0 << 0;
    QTest::newRow("10240 with 3072 free") << 10240ull << 3072ull << 10240 << 3072;
    QTest::newRow("largest int range") << intMax << intMax << int(intMax) << int(intMax);
    // 2^31 is one too many for an int, so one shift halves both figures: the maximum becomes 2^30
    // and the position, 2^30 before, becomes 2^29.
    QTest::newRow("one past the int range") << intMax + 1 << (intMax + 1) / 2
                                            << (1 << 30) << (1 << 29);
    // The maximum of 2^44 - 1 needs a shift of 13 to reach 2^31 - 1, the largest int; a shift of
    // 12 would leave 2^32 - 1, which is too big. The quarter goes from 2^42 - 1 to 2^29 - 1.
    QTest::newRow("largest figures, a quarter free") << max << max / 4 << int(max >> 13)
                                                     << int((max / 4) >> 13);
    // A position above the maximum is cut down to it: 250 of 100 gives 100.
    QTest::newRow("position beyond the maximum") << 100ull << 250ull << 100 << 100;
    QTest::newRow("free figure of a failed query") << 10240ull << 0ull << 10240 << 0;
}

void TestRules::gaugeSteps()
{
    QFETCH(quint64, maximumFigure);
    QFETCH(quint64, positionFigure);
    QFETCH(int, maximum);
    QFETCH(int, position);

    const deskclock::GaugeSteps steps = deskclock::gaugeSteps(maximumFigure, positionFigure);
    QCOMPARE(steps.maximum, maximum);
    QCOMPARE(steps.position, position);
    QVERIFY(steps.position >= 0 && steps.position <= steps.maximum);
    // With a maximum of 0 there is no ratio to compare, and both divisions below would divide by
    // zero.
    if (maximumFigure > 0) {
        // The wanted ratio uses the position after the cut, as the gauge does. The tolerance
        // leaves room for the low bits lost in the shift, which move the ratio by far less than a
        // millionth.
        const double wanted = double(std::min(positionFigure, maximumFigure)) / double(maximumFigure);
        QVERIFY(qAbs(double(steps.position) / steps.maximum - wanted) < 1e-6);
    }
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
