/*
 * Turns a teacher's timetable into an iCalendar file. TeacherCalendar walks the range day by day.
 * On each school day it takes the lessons from a special timetable dated that day, or else from
 * the regular week. Where daily changes touch a day, it rebuilds that week with the changes
 * applied and takes the lessons from it. PeriodTimes gives each period its clock times, and
 * Ics::calendar writes one event per lesson, passing every line through folded and text through
 * escaped. writeTeacherCalendar joins these: it loads the times, gathers the lessons and saves the
 * bytes through QSaveFile.
 */
#include "exchange/CalendarFile.h"

#include "board/PersonalTimetable.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "calendar/Calendar.h"
#include "calendar/Holidays.h"
#include "core/AppContext.h"
#include "daily/DailyRecords.h"
#include "daily/DatedWeek.h"
#include "daily/SpecialDays.h"
#include "data/ProfileFile.h"
#include "data/Settings.h"
#include "exchange/LessonRooms.h"
#include "special/SpecialTimetable.h"
#include "special/SpecialTimetableReader.h"
#include "special/SpecialTimetableStore.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

// ---- period times -------------------------------------------------------------------------

PeriodTimes PeriodTimes::defaults()
{
    PeriodTimes t;
    QTime at(8, 50);
    for (int p = 1; p <= 8; ++p) {
        t.start[p] = at;
        t.end[p] = at.addSecs(50 * 60);
        // Traced: period 1 is 08:50-09:40 and period 4 is 11:50-12:40. The 45 minutes of lunch
        // then make period 5 13:25-14:15, and period 8 ends at 17:15.
        at = t.end[p].addSecs((p == 4 ? 45 : 10) * 60);
    }
    return t;
}

PeriodTimes PeriodTimes::load(const QString &settingsPath, QStringList *problems)
{
    PeriodTimes t = defaults();
    // No settings file means the defaults, with no problems reported.
    if (!QFileInfo::exists(settingsPath))
        return t;
    const ProfileFile ini = ProfileFile::load(settingsPath);
    // Accepts a hyphen, tilde or full-width tilde between the times, with spaces around them, and
    // one- or two-digit hours, so "8:50 ～ 9:40" passes.
    static const QRegularExpression form(
        u"^\\s*(\\d{1,2}):(\\d{2})\\s*[-~～]\\s*(\\d{1,2}):(\\d{2})\\s*$"_s);
    for (int p = 1; p <= 8; ++p) {
        const QString k = QString::number(p);
        if (!ini.contains(u"時限"_s, k))
            continue;
        const QString value = ini.value(u"時限"_s, k);
        const auto m = form.match(value);
        // The captures of a failed match are empty and read as 0, so these times count only after
        // the hasMatch check below.
        const QTime start(m.captured(1).toInt(), m.captured(2).toInt());
        const QTime end(m.captured(3).toInt(), m.captured(4).toInt());
        // A start equal to or after the end is refused too. The period then keeps its default
        // times, not a half-read value.
        if (!m.hasMatch() || !start.isValid() || !end.isValid() || end <= start) {
            if (problems)
                problems->append(
                    u"[時限] %1=%2 は「08:50-09:40」の形で書いて下さい。"_s.arg(k, value));
            continue;
        }
        t.start[p] = start;
        t.end[p] = end;
    }
    return t;
}

// ---- the teacher's lessons ----------------------------------------------------------------

namespace {

// A teacher's lessons of one day of a timetable, as its personal timetable shows them.
QList<DatedLesson> dayLessons(PersonalTimetable &personal, int day, const QDate &date,
                              const QString &timetable)
{
    // A lesson whose cell names no room gets its room from the lesson list of this same personal
    // timetable.
    const LessonRooms lessonRooms(personal);
    QList<DatedLesson> out;
    // Periods past 8 are dropped, because PeriodTimes and the events only cover periods 1..8.
    for (int p = 1; p <= std::min(personal.periodCount(day), 8); ++p) {
        const PersonalCell &cell = personal.cell(day, p);
        // Empty cells and cells shaded light or dark grey give no lesson.
        if (cell.text.trimmed().isEmpty() || cell.shade == CellShade::LightGrey ||
            cell.shade == CellShade::DarkGrey)
            continue;
        // Line one of the cell is the class code and line two the subject; a missing line reads as
        // empty.
        const QStringList lines = cell.text.split(u'\n');
        DatedLesson lesson;
        lesson.date = date;
        lesson.period = p;
        lesson.classCode = lines.value(0).trimmed();
        lesson.subject = lines.value(1).trimmed();
        // The cell names a special room on its third line; the lesson list knows the rest.
        lesson.room = lines.value(2).trimmed();
        if (lesson.room.isEmpty())
            lesson.room = lessonRooms.room(lesson.classCode, lesson.subject);
        lesson.timetable = timetable;
        out << lesson;
    }
    return out;
}

// The daily changes of the data folder (日課変更): a day they touch is read from its week as
// taught, with the swaps and covers in it.
class DailyChangesOfRange
{
public:
    // The special days and the daily change book are read from the data folder once, for the whole
    // range.
    explicit DailyChangesOfRange(AppContext &ctx) : m_ctx(ctx), m_special(ctx.dataDir())
    {
        m_book.load(ctx.dataDir());
    }

    bool touches(const QDate &date) const
    {
        // True when any change of the book touches date, so only those days pay for rebuilding a
        // week.
        return std::any_of(m_book.changes.begin(), m_book.changes.end(),
                           [&](const DailyChange &c) { return c.touches(date); });
    }

    QList<DatedLesson> lessonsOf(SchoolRecords &records, int staffId, const QDate &date,
                                 const QString &timetable) const
    {
        // A fresh week is built around each such date, and every change dated in it is applied. A
        // swap counts when either of its two dates is in the week, so a swap with another week
        // still moves the lesson.
        DatedWeek week(m_ctx, m_special, date, nullptr);
        for (const DailyChange &c : m_book.changes) {
            if (week.dayOf(c.date) || (c.kind == ChangeKind::Swap && week.dayOf(c.otherDate)))
                week.apply(c);
        }
        PersonalTimetable personal(records, week);
        personal.listTeachers();
        // A teacher not shown in this week's personal timetable has no lessons that day.
        if (!personal.showTeacher(staffId))
            return {};
        return dayLessons(personal, week.dayOf(date), date, timetable);
    }

private:
    AppContext &m_ctx;
    SpecialDays m_special;
    DailyBook m_book;
};

} // namespace

bool TeacherCalendar::lessons(int staffId, const QDate &from, const QDate &to,
                              QList<DatedLesson> *out, QString *error)
{
    // Skipped days are cleared first, so a second call reports only its own range.
    m_skipped.clear();
    if (!from.isValid() || !to.isValid() || to < from) {
        *error = u"期間の始めと終わりを正しく指定して下さい (始め ≦ 終わり)。"_s;
        return false;
    }
    // daysTo counts the gap, so 400 still allows 401 days, with from and to both included.
    if (from.daysTo(to) > 400) {
        *error = u"期間は一年あまり (400日) までにして下さい。"_s;
        return false;
    }
    ClassCodeSet(m_ctx.settings);
    SchoolRecords records(m_ctx);
    // IdIndex giving 0 is taken as no teacher with that staff number.
    if (records.IdIndex(staffId) == 0) {
        *error = u"職員番号 %1 の教員はいません。"_s.arg(staffId);
        return false;
    }

    // The special timetables' days that fall in the range: their lessons replace the week's.
    std::map<QDate, QList<DatedLesson>> specialDays;
    {
        // Each special timetable that opens and shows the teacher adds its in-use days that fall
        // in the range. When two share a date, the one listed later by ListWaku replaces the
        // earlier.
        const SpecialTimetableStore store(m_ctx.dataDir());
        for (const QString &name : store.ListWaku()) {
            const SpecialTimetableReader special(store.folderOf(name));
            if (!special.isOpen())
                continue;
            const SpecialTimetableSettings &s = special.settings();
            PersonalTimetable personal(records, *special.timetable());
            personal.listTeachers();
            if (!personal.showTeacher(staffId))
                continue;
            for (int d = 1; d <= s.dayCount; ++d) {
                const QDate date = s.date(d);
                if (!s.dayInUse(d) || !date.isValid() || date < from || date > to)
                    continue;
                specialDays[date] = dayLessons(personal, d, date, name);
            }
        }
    }

    RegularTimetable regular(m_ctx);
    PersonalTimetable personal(records, regular);
    personal.listTeachers();
    // The regular timetable must show the teacher too, or the same no-teacher message is given.
    if (!personal.showTeacher(staffId)) {
        *error = u"職員番号 %1 の教員はいません。"_s.arg(staffId);
        return false;
    }
    // The heading read here is what teacherName returns afterwards.
    m_name = personal.Label1();
    Calendar calendar(m_ctx.dataDir());
    const DailyChangesOfRange daily(m_ctx);

    QList<DatedLesson> all;
    for (QDate date = from; date <= to; date = date.addDays(1)) {
        // A year file is read where there is one; none is made just to be read.
        MemoRec rec;
        // Without a year file, rec stays empty, so only a public holiday from holidayName can
        // close the day.
        if (QFileInfo::exists(calendar.yearFilePath(date.year())))
            rec = calendar.record(date);
        QString holiday = rec.holiday.trimmed();
        if (holiday.isEmpty())
            holiday = holidayName(date);
        const bool closedByMemo = rec.memo.contains(u"休業"_s) || rec.memo.contains(u"休校"_s);
        QList<DatedLesson> day;
        if (!holiday.isEmpty() || closedByMemo) {
            // A holiday is always listed as skipped. A day closed only by its memo is listed only
            // when it falls on a weekday the timetable has, so weekends closed by memo go
            // unlisted. The reason given is the holiday name, or else the memo's first line.
            if (!holiday.isEmpty() || date.dayOfWeek() <= regular.dayCount())
                m_skipped << date.toString(Qt::ISODate) + u' ' +
                                 (holiday.isEmpty() ? rec.memo.section(u'\n', 0, 0).trimmed()
                                                    : holiday);
            continue;
        }
        // A special timetable's day wins over the regular week. A weekday beyond the timetable's
        // days, or one with no periods, gives nothing and is not listed as skipped.
        if (const auto it = specialDays.find(date); it != specialDays.end()) {
            day = it->second;
        } else if (date.dayOfWeek() <= regular.dayCount() &&
                   regular.periodCount(date.dayOfWeek()) > 0) {
            day = dayLessons(personal, date.dayOfWeek(), date, u"通常時間割"_s);
        } else {
            continue;
        }
        // Daily changes replace the day's lessons whole. The new lessons keep the timetable name
        // of the first lesson found before, or 通常時間割 when the day had none.
        if (daily.touches(date)) {
            const QString timetable = day.isEmpty() ? u"通常時間割"_s : day.first().timetable;
            day = daily.lessonsOf(records, staffId, date, timetable);
        }
        all << day;
    }
    *out = all;
    return true;
}

bool writeTeacherCalendar(AppContext &ctx, int staffId, const QDate &from, const QDate &to,
                          const QString &path, CalendarFileResult *result, QString *error)
{
    CalendarFileResult done;
    // Problems with [時限] keys are gathered into done, but result receives them only when the whole
    // write succeeds.
    const PeriodTimes times =
        PeriodTimes::load(joinPath(ctx.ProgDir, settingsFileName()), &done.timeProblems);
    TeacherCalendar calendar(ctx);
    QList<DatedLesson> lessons;
    if (!calendar.lessons(staffId, from, to, &lessons, error))
        return false;
    Ics::CalendarHead head;
    // The tag "t" plus the staff number keeps the UIDs of different teachers apart.
    head.name = calendar.teacherName() + u" 授業"_s;
    head.uidTag = u"t%1"_s.arg(staffId);
    const QByteArray bytes = Ics::calendar(lessons, times, head);
    QSaveFile file(path);
    // Any failure of open, write, flush or commit leaves path as it was, because QSaveFile
    // replaces the file only on commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit()) {
        *error = u"ファイル %1 に書き込めません: %2"_s.arg(QDir::toNativeSeparators(path),
                                                           file.errorString());
        return false;
    }
    done.events = int(lessons.size());
    done.skippedDays = calendar.skippedDays();
    *result = done;
    return true;
}

// ---- RFC 5545 -----------------------------------------------------------------------------

namespace Ics {

// Example: "a,b;c" becomes "a\,b\;c", and "x\r\ny" becomes "x\ny" with a literal backslash-n,
// since the carriage return is dropped.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case u'\\':
            out += u"\\\\"_s;
            break;
        case u';':
            out += u"\\;"_s;
            break;
        case u',':
            out += u"\\,"_s;
            break;
        case u'\n':
            out += u"\\n"_s;
            break;
        case u'\r':
            break;
        default:
            // Other control characters are not allowed in a TEXT value.
            if (ch.unicode() >= 0x20 && ch.unicode() != 0x7F)
                out += ch;
        }
    }
    return out;
}

QByteArray folded(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    QByteArray out;
    // The reserve allows three extra bytes per 70 for each fold's CR LF and blank, plus the
    // closing CR LF.
    out.reserve(bytes.size() + bytes.size() / 70 * 3 + 2);
    int lineOctets = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        // The whole UTF-8 character goes on one line.
        const unsigned char lead = uchar(bytes[i]);
        // The lead byte gives the character's length. A stray continuation byte (0x80-0xBF) counts
        // as one, so the loop always moves on.
        qsizetype len = lead < 0x80    ? 1
                        : lead >= 0xF0 ? 4
                        : lead >= 0xE0 ? 3
                        : lead >= 0xC0 ? 2
                                       : 1;
        // A character cut short at the end of the bytes is copied as far as it goes.
        len = std::min(len, bytes.size() - i);
        if (lineOctets + len > 75) {
            out += "\r\n ";
            // The blank that opens a continuation line counts toward its 75 octets. With
            // three-byte kana, the first line holds 25 characters (75 octets) and each following
            // line holds 24 (1 + 72).
            lineOctets = 1;
        }
        out.append(bytes.constData() + i, len);
        lineOctets += int(len);
        i += len;
    }
    out += "\r\n";
    return out;
}

namespace {

QString localTime(const QDate &date, const QTime &time)
{
    // A local time without zone, to be read with the TZID parameter written beside it: 2027-04-12
    // at 08:50 gives 20270412T085000.
    return date.toString(u"yyyyMMdd"_s) + u'T' + time.toString(u"HHmmss"_s);
}

QString uidPart(const QString &text)
{
    // Only ASCII letters, digits and hyphens survive, so the tag cannot break the UID's shape.
    QString out;
    for (const QChar ch : text) {
        if ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') ||
            (ch >= u'0' && ch <= u'9') || ch == u'-')
            out += ch;
    }
    return out;
}

} // namespace

QByteArray calendar(const QList<DatedLesson> &lessons, const PeriodTimes &times,
                    const CalendarHead &head)
{
    QByteArray out;
    // Every line, header included, passes through folded and so ends in CR LF.
    const auto line = [&out](const QString &text) { out += folded(text); };
    line(u"BEGIN:VCALENDAR"_s);
    line(u"VERSION:2.0"_s);
    line(u"PRODID:-//soranowa//soranowa timetable//JA"_s);
    line(u"CALSCALE:GREGORIAN"_s);
    line(u"METHOD:PUBLISH"_s);
    if (!head.name.isEmpty())
        line(u"X-WR-CALNAME:"_s + escaped(head.name));
    line(u"X-WR-TIMEZONE:Asia/Tokyo"_s);
    // Japan keeps no daylight saving time: one standard observance covers every date.
    line(u"BEGIN:VTIMEZONE"_s);
    line(u"TZID:Asia/Tokyo"_s);
    line(u"BEGIN:STANDARD"_s);
    line(u"DTSTART:19510908T000000"_s);
    line(u"TZOFFSETFROM:+0900"_s);
    line(u"TZOFFSETTO:+0900"_s);
    line(u"TZNAME:JST"_s);
    line(u"END:STANDARD"_s);
    line(u"END:VTIMEZONE"_s);
    // One stamp, in UTC, is shared by all events of the file.
    const QString stamp = head.stamp.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_s);
    const QString tag = uidPart(head.uidTag);
    for (const DatedLesson &l : lessons) {
        // A period outside 1..8 has no times in PeriodTimes and gets no event.
        if (l.period < 1 || l.period > 8)
            continue;
        // Each UID joins date, period and tag: period 3 on 2027-04-12 with tag t12 gives
        // "20270412-p3-t12@soranowa".
        line(u"BEGIN:VEVENT"_s);
        // The same lesson keeps its UID when the file is made again, so a calendar that
        // imports it again updates the event instead of doubling it.
        line(
            u"UID:%1-p%2-%3@soranowa"_s.arg(l.date.toString(u"yyyyMMdd"_s)).arg(l.period).arg(tag));
        line(u"DTSTAMP:"_s + stamp);
        line(u"DTSTART;TZID=Asia/Tokyo:"_s + localTime(l.date, times.start[size_t(l.period)]));
        line(u"DTEND;TZID=Asia/Tokyo:"_s + localTime(l.date, times.end[size_t(l.period)]));
        QString summary = l.classCode;
        // The subject follows after a space unless it is empty or repeats the code: "2-4" and "古典"
        // give "2-4 古典".
        if (!l.subject.isEmpty() && l.subject != l.classCode)
            summary += (summary.isEmpty() ? QString() : u" "_s) + l.subject;
        line(u"SUMMARY:"_s + escaped(summary));
        if (!l.room.isEmpty())
            line(u"LOCATION:"_s + escaped(l.room));
        // The description's lines are joined with line feeds, which escaped turns into the literal
        // \n of TEXT values; the timetable name always comes last.
        QStringList description{u"%1限"_s.arg(l.period)};
        if (!l.classCode.isEmpty())
            description << u"クラス: "_s + l.classCode;
        if (!l.subject.isEmpty())
            description << u"科目: "_s + l.subject;
        if (!l.room.isEmpty())
            description << u"教室: "_s + l.room;
        description << l.timetable;
        line(u"DESCRIPTION:"_s + escaped(description.join(u'\n')));
        line(u"END:VEVENT"_s);
    }
    line(u"END:VCALENDAR"_s);
    return out;
}

} // namespace Ics
} // namespace soranowa
