/*
 * Tests the calendar export path from weekly placements to an iCalendar file. Ics::folded and
 * Ics::escaped shape text lines, and PeriodTimes reads period clock times from a Shift-JIS
 * settings file. TeacherCalendar turns a teacher's placements in the TestSchool folder into dated
 * lessons for a date range, with daily changes and special timetables stored in the same folder
 * changing the result. Ics::calendar writes those lessons, and the output is parsed back with
 * libical to check its structure and times.
 */
#include "exchange/CalendarFile.h"

#include "daily/DailyRecords.h"

#include "data/Sjis.h"
#include "support/CliRun.h"
#include "support/TestSchool.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <libical/ical.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::TestSchool;

// Folding must keep each physical line within 75 octets, start each continuation with one space,
// and never cut a multi-byte UTF-8 sequence. Removing the CRLF and the leading space must give
// back the original line.
TEST(IcsTextTest, FoldsAt75OctetsWithoutSplittingACharacter)
{
    // The ASCII line is 212 bytes long, so it must fold. Each 数 takes three UTF-8 bytes and the
    // emoji takes four, so a plain cut every 75 bytes would split a character. The short UID line
    // checks that no fold is added when none is needed.
    const QString ascii = u"DESCRIPTION:"_s + QString(200, u'a');
    const QString japanese = u"SUMMARY:"_s + QString(100, u'数') + u"😀x"_s;
    for (const QString &line : {ascii, japanese, u"UID:short"_s}) {
        const QByteArray folded = Ics::folded(line);
        ASSERT_TRUE(folded.endsWith("\r\n"));
        // chopped(2) drops the final CRLF. Splitting on '\n' then leaves a '\r' at the end of
        // every piece except the last.
        const QList<QByteArray> parts = folded.chopped(2).split('\n');
        QByteArray joined;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            QByteArray part = parts[i];
            if (i + 1 < parts.size()) {
                ASSERT_TRUE(part.endsWith('\r'));
                part.chop(1);
            }
            // The size is checked before the leading space is removed, so the 75-octet limit
            // includes that space.
            EXPECT_LE(part.size(), 75);
            if (i > 0) {
                ASSERT_TRUE(part.startsWith(' '));
                part.remove(0, 1);
            }
            // Each piece is whole UTF-8 on its own.
            EXPECT_EQ(QString::fromUtf8(part).toUtf8(), part);
            // A replacement character after decoding would mean that this piece starts or ends in
            // the middle of a sequence.
            EXPECT_FALSE(QString::fromUtf8(part).contains(QChar::ReplacementCharacter));
            joined += part;
        }
        // Concatenating the pieces without their fold markers must rebuild the whole line exactly.
        EXPECT_EQ(QString::fromUtf8(joined), line);
    }
}

// Commas, semicolons and backslashes get a backslash in front, a line feed becomes the two
// characters \n, a carriage return is dropped, and other control characters such as BEL are
// removed.
TEST(IcsTextTest, EscapesTextValues)
{
    const struct
    {
        QString in, out;
    } cases[] = {
        {u"1-3, 数学; 化学室"_s, u"1-3\\, 数学\\; 化学室"_s},
        {u"a\\b"_s, u"a\\\\b"_s},
        {u"一行目\n二行目\r"_s, u"一行目\\n二行目"_s},
        {u"bell\u0007"_s, u"bell"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Ics::escaped(c.in), c.out);
}

// Checks the built-in period times and a settings file that overrides them. A valid line replaces
// both ends of its period. An invalid line leaves that period at its default and adds one problem.
TEST(PeriodTimesTest, DefaultsAndSettings)
{
    const PeriodTimes d = PeriodTimes::defaults();
    EXPECT_EQ(d.start[1], QTime(8, 50));
    EXPECT_EQ(d.end[1], QTime(9, 40));
    EXPECT_EQ(d.start[2], QTime(9, 50));
    EXPECT_EQ(d.end[4], QTime(12, 40));
    EXPECT_EQ(d.start[5], QTime(13, 25)); // after lunch

    QTemporaryDir dir;
    const QString ini = dir.filePath(u"settings.ini"_s);
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The settings file is Shift-JIS, as every file of the program folder.
    f.write(sjis::encode(u"[時限]\r\n1=08:40-09:30\r\n2=10:00-09:00\r\n3=bad\r\n"_s));
    f.close();
    QStringList problems;
    const PeriodTimes t = PeriodTimes::load(ini, &problems);
    EXPECT_EQ(t.start[1], QTime(8, 40));
    EXPECT_EQ(t.end[1], QTime(9, 30));
    // Period 2 keeps the default start of 09:50 because its end of 09:00 comes before its start of
    // 10:00.
    EXPECT_EQ(t.start[2], d.start[2]);
    // There is one problem each for the lines of periods 2 and 3.
    EXPECT_EQ(problems.size(), 2);
}

namespace {

// Holds the fields of one VEVENT as read by libical, for comparing with expected strings.
struct ParsedEvent
{
    QString start, summary, location;
};

// Parses the iCalendar bytes with libical and collects start, summary and location from every
// VEVENT. It also expects each event to have a UID, a DTSTAMP and a DTSTART with TZID Asia/Tokyo.
// If parsing fails, it returns an empty list. The parsed tree is freed before returning.
QList<ParsedEvent> parse(const QByteArray &ics, bool *hasTimezone)
{
    icalcomponent *cal = icalparser_parse_string(ics.constData());
    QList<ParsedEvent> events;
    *hasTimezone = false;
    if (!cal)
        return events;
    EXPECT_EQ(icalcomponent_isa(cal), ICAL_VCALENDAR_COMPONENT);
    *hasTimezone = icalcomponent_get_first_component(cal, ICAL_VTIMEZONE_COMPONENT) != nullptr;
    for (icalcomponent *e = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
        const icaltimetype start = icalcomponent_get_dtstart(e);
        const char *location = icalcomponent_get_location(e);
        // The start string is compared below in its local form, such as 20270426T085000, which
        // goes with the TZID parameter.
        events << ParsedEvent{QString::fromUtf8(icaltime_as_ical_string(start)),
                              QString::fromUtf8(icalcomponent_get_summary(e)),
                              QString::fromUtf8(location ? location : "")};
        // Every event carries what RFC 5545 requires of it.
        EXPECT_NE(icalcomponent_get_first_property(e, ICAL_UID_PROPERTY), nullptr);
        EXPECT_NE(icalcomponent_get_first_property(e, ICAL_DTSTAMP_PROPERTY), nullptr);
        icalproperty *dtstart = icalcomponent_get_first_property(e, ICAL_DTSTART_PROPERTY);
        icalparameter *tz = icalproperty_get_first_parameter(dtstart, ICAL_TZID_PARAMETER);
        EXPECT_NE(tz, nullptr);
        // The pointer is checked first, so a missing TZID fails the expectation above instead of
        // being dereferenced.
        if (tz) {
            EXPECT_STREQ(icalparameter_get_tzid(tz), "Asia/Tokyo");
        }
    }
    icalcomponent_free(cal);
    return events;
}

} // namespace

// The teacher has lessons on Monday period 1 and Wednesday period 5. The closed period must not
// become a lesson.
TEST(TeacherCalendarTest, OneEventPerLessonOnSchoolDaysOnly)
{
    TestSchool school;
    school.roomName(3, u"化学室"_s);
    school.teacher(5, u"山田"_s).assign(u"1-3"_s, u"化学"_s, 2, 3);
    school.place(5, 1, 1, u"1-3"_s); // Monday, period 1
    school.place(5, 3, 5, u"1-3"_s); // Wednesday, period 5
    school.closePeriod(5, 2, 2);     // closed periods are no lessons

    // 2027-04-26 (Mon) .. 2027-05-07 (Fri): 4/29 昭和の日, 5/3-5/5 holidays.
    TeacherCalendar calendar(school.ctx());
    QList<DatedLesson> lessons;
    QString error;
    // The range is two weeks. In the first week, Monday 4/26 and Wednesday 4/28 are school days.
    // In the second week, Monday 5/3 and Wednesday 5/5 are holidays, so only two lessons remain.
    ASSERT_TRUE(calendar.lessons(5, QDate(2027, 4, 26), QDate(2027, 5, 7), &lessons, &error))
        << error.toStdString();
    QStringList dates;
    for (const DatedLesson &l : lessons)
        dates << l.date.toString(Qt::ISODate) + u'/' + QString::number(l.period);
    EXPECT_EQ(dates, (QStringList{u"2027-04-26/1"_s, u"2027-04-28/5"_s}));
    // The room name comes from room 3, which was named 化学室 above.
    EXPECT_EQ(lessons.value(0).room, u"化学室"_s);
    // At least the four holidays in the range (4/29 and 5/3 to 5/5) are reported as skipped.
    EXPECT_GE(calendar.skippedDays().size(), 4);

    Ics::CalendarHead head;
    head.name = u"山田 先生, 授業"_s;
    head.uidTag = u"t5"_s;
    // A fixed UTC stamp keeps DTSTAMP the same on every run.
    head.stamp = QDateTime(QDate(2027, 4, 1), QTime(0, 0), Qt::UTC);
    const QByteArray ics = Ics::calendar(lessons, PeriodTimes::defaults(), head);
    EXPECT_TRUE(ics.startsWith("BEGIN:VCALENDAR\r\n"));
    // No empty line may appear. Every line ends in CRLF, and no blank separator lines are written.
    EXPECT_FALSE(ics.contains("\n\n"));
    bool hasTimezone = false;
    const QList<ParsedEvent> events = parse(ics, &hasTimezone);
    EXPECT_TRUE(hasTimezone);
    ASSERT_EQ(events.size(), 2);
    // The two start times are the defaults for period 1 (08:50) and period 5 (13:25).
    EXPECT_EQ(events[0].start, u"20270426T085000"_s);
    EXPECT_EQ(events[1].start, u"20270428T132500"_s);
    // The summary is the class code and the subject joined by one space.
    EXPECT_EQ(events[0].summary, u"1-3 化学"_s);
    EXPECT_EQ(events[0].location, u"化学室"_s);
}

// A cover change must take Wednesday's lesson from the absent teacher 5 and give it to teacher 6,
// who has no placements of his own.
TEST(TeacherCalendarTest, DailyChangesMoveALessonToItsCover)
{
    TestSchool school;
    school.teacher(5, u"山田"_s).assign(u"1-3"_s, u"化学"_s, 2);
    school.teacher(6, u"佐藤"_s);
    school.place(5, 1, 1, u"1-3"_s); // Monday, period 1
    school.place(5, 3, 5, u"1-3"_s); // Wednesday, period 5
    // 日課変更: 佐藤 covers Wednesday 2027-04-28, period 5.
    DailyBook book;
    DailyChange cover;
    cover.date = QDate(2027, 4, 28);
    cover.period = 5;
    cover.absentId = 5;
    cover.kind = ChangeKind::Cover;
    cover.teacherId = 6;
    cover.code = u"1-3"_s;
    cover.label = u"化学"_s;
    book.changes << cover;
    QString error;
    // The book is saved into the school folder, so a TeacherCalendar built from school.ctx() later
    // sees the change.
    ASSERT_TRUE(book.save(school.folder(), &error)) << error.toStdString();

    // Each call builds a fresh TeacherCalendar for Monday 4/26 to Friday 4/30 and lists lessons as
    // MMdd/period class.
    const auto lessonsOf = [&](int staffId) {
        TeacherCalendar calendar(school.ctx());
        QList<DatedLesson> lessons;
        QString why;
        EXPECT_TRUE(
            calendar.lessons(staffId, QDate(2027, 4, 26), QDate(2027, 4, 30), &lessons, &why))
            << why.toStdString();
        QStringList seen;
        for (const DatedLesson &l : lessons)
            seen << u"%1/%2 %3"_s.arg(l.date.toString(u"MMdd"_s)).arg(l.period).arg(l.classCode);
        return seen;
    };
    EXPECT_EQ(lessonsOf(5), (QStringList{u"0426/1 1-3"_s}));
    EXPECT_EQ(lessonsOf(6), (QStringList{u"0428/5 1-3"_s}));
}

// A special timetable dated Tuesday 4/27 must replace Tuesday's regular lessons with those of its
// own week.
TEST(TeacherCalendarTest, SpecialTimetableTakesTheDayOfItsDate)
{
    TestSchool school;
    school.teacher(5, u"山田"_s).assign(u"1-3"_s, u"化学"_s, 2);
    school.place(5, 1, 1, u"1-3"_s); // Monday, period 1
    school.place(5, 2, 3, u"1-3"_s); // Tuesday, period 3
    // The settings must be on disk before the command-line runs, because those runs read the
    // folder and not the in-memory school.
    school.saveSettings();
    // Tuesday 2027-04-27 runs Monday's week.
    for (const QStringList &args :
         {QStringList{u"special"_s, u"create"_s, u"月曜授業"_s, u"--days"_s, u"1"_s, u"--year"_s,
                      u"2027"_s, u"--dates"_s, u"4/27"_s},
          QStringList{u"special"_s, u"import"_s, u"月曜授業"_s, u"--weekdays"_s, u"1"_s,
                      u"--days"_s, u"1"_s}}) {
        const auto run = test::runCli(school.folder(), args);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
    }
    TeacherCalendar calendar(school.ctx());
    QList<DatedLesson> lessons;
    QString error;
    ASSERT_TRUE(calendar.lessons(5, QDate(2027, 4, 26), QDate(2027, 4, 28), &lessons, &error))
        << error.toStdString();
    QStringList seen;
    for (const DatedLesson &l : lessons)
        seen << u"%1/%2 %3"_s.arg(l.date.toString(u"MMdd"_s)).arg(l.period).arg(l.timetable);
    // Tuesday's regular period 3 lesson is gone, and Monday's period 1 lesson appears under 月曜授業.
    // Wednesday has no lesson in the regular timetable.
    EXPECT_EQ(seen, (QStringList{u"0426/1 通常時間割"_s, u"0427/1 月曜授業"_s}));
}

// Each request must fail with a message that names its problem: an unknown staff number, a
// reversed range, or a span of about two years that goes past the 400日 limit named in the message.
TEST(TeacherCalendarTest, RefusesAnUnusableRequest)
{
    TestSchool school;
    school.teacher(5, u"山田"_s);
    const struct
    {
        int id;
        QDate from, to;
        QString mentions;
    } cases[] = {
        {6, QDate(2027, 4, 1), QDate(2027, 4, 30), u"職員番号 6"_s},
        {5, QDate(2027, 4, 30), QDate(2027, 4, 1), u"期間"_s},
        {5, QDate(2027, 4, 1), QDate(2029, 4, 1), u"400日"_s},
    };
    for (const auto &c : cases) {
        // A new calendar is built for each case, so no state from an earlier case carries over.
        TeacherCalendar calendar(school.ctx());
        QList<DatedLesson> lessons;
        QString error;
        EXPECT_FALSE(calendar.lessons(c.id, c.from, c.to, &lessons, &error));
        EXPECT_TRUE(error.contains(c.mentions)) << error.toStdString();
    }
}
