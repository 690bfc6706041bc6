/*
 * Turns the planner's day into print tables for the grid printer. noticeRows makes one row for
 * each affected lesson of the day, as undecided or as its accepted change. It then adds a row for
 * each swap whose other half lands on this date, and sorts the rows by period and class. The staff
 * notice, the class list and the class notice all draw on those rows. setHeadings puts the column
 * headings in row 0 for every job, so data rows are numbered from 1. The cover-count table is
 * filled from a CoverCounts value alone.
 */
#include "daily/DailyPrint.h"

#include "board/LessonCodes.h"
#include "board/SchoolRecords.h"
#include "daily/DailyPlanner.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// One line of a day's changes as the notices print it.
struct NoticeRow
{
    int period = 0;
    QString classCode;
    QString teacher; // whose lesson it was
    QString subject;
    QString kind;  // 交換, 補欠, 自習, 未定
    QString after; // 鈴木 数Ⅰ, or 火3限へ
    QString reason;
};

QString shortDate(const QDate &d)
{
    // Qt numbers Monday 1 to Sunday 7, so `% 7` turns Sunday into 0 and indexes the seven
    // characters from Sunday on. For example, a Friday (5) with month 1 and day 15 gives
    // "1/15(金)".
    return u"%1/%2(%3)"_s.arg(d.month()).arg(d.day()).arg(
        u"日月火水木金土"_s.mid(d.dayOfWeek() % 7, 1));
}

QList<NoticeRow> noticeRows(DailyPlanner &planner)
{
    QList<NoticeRow> rows;
    const DailyBook &book = planner.book();
    for (const AffectedLesson &l : planner.affected()) {
        // Each row starts as undecided, with an empty after-text; only a handled lesson has the
        // kind and after-text overwritten below.
        NoticeRow r{l.period, l.code, l.absentName, l.label, u"未定"_s, {}, l.reason};
        if (l.handled()) {
            // `l.change` is an index into the book's changes, valid only while the book is not
            // changed between affected() and this read.
            const DailyChange &c = book.changes[l.change];
            r.kind = changeKindName(c.kind);
            const QString name = planner.staffName(c.teacherId);
            if (c.kind == ChangeKind::Swap)
                r.after = u"%1 %2 (%3 %4限と交換)"_s.arg(name, c.otherLabel, shortDate(c.otherDate))
                              .arg(c.otherPeriod);
            else if (c.kind == ChangeKind::SelfStudy)
                r.after = u"自習 監督 %1"_s.arg(name);
            else
                r.after = name + u' ' + c.label;
        }
        rows << r;
    }
    // The other half of each swap that falls on this day: the absent teacher's lesson arrives.
    for (const DailyChange &c : book.changes) {
        // Only swaps whose second lesson falls on the planner's date are kept; a swap starting and
        // ending on this date appears once as its affected lesson and once here.
        if (c.kind != ChangeKind::Swap || c.otherDate != planner.date())
            continue;
        const QString absent = planner.staffName(c.absentId);
        rows << NoticeRow{
            c.otherPeriod,
            c.code,
            planner.staffName(c.teacherId),
            c.otherLabel,
            u"交換"_s,
            u"%1 %2 (%3 %4限から)"_s.arg(absent, c.label, shortDate(c.date)).arg(c.period),
            planner.book().absence(c.date, c.absentId)
                ? planner.book().absence(c.date, c.absentId)->reasonText()
                : QString()};
    }
    // A stable sort keeps rows with the same period and class in insertion order, so an affected
    // lesson stays ahead of an incoming swap half.
    std::stable_sort(rows.begin(), rows.end(), [](const NoticeRow &a, const NoticeRow &b) {
        return std::pair(a.period, a.classCode) < std::pair(b.period, b.classCode);
    });
    return rows;
}

void setHeadings(PrintJob &job, const QStringList &headings, const QList<double> &widths)
{
    // LastCol is the last column index, so six headings give 5.
    job.LastCol = int(headings.size()) - 1;
    job.PrintColWidth = widths;
    job.HeadLines = 1;
    job.RowLines = 1;
    for (int c = 0; c < headings.size(); ++c)
        job.setPrintCell(0, c, headings[c]);
    // Column 0 gets no rule here; each later column gets a thin one.
    for (int c = 1; c <= job.LastCol; ++c)
        job.setColRule(c, Rule::Thin);
}

} // namespace

PrintJob staffNoticeJob(DailyPlanner &planner)
{
    PrintJob job;
    job.PrintTitle = u"授業変更連絡\n"_s + DailyPlanner::dateText(planner.date());
    setHeadings(job,
                {u"時限"_s, u"クラス"_s, u"元の授業"_s, u"変更"_s, u"担当・移動先"_s, u"理由"_s},
                {4, 6, 18, 5, 30, 12});
    const QList<NoticeRow> rows = noticeRows(planner);
    // At least one data row is kept so that an empty day still prints, with the message written
    // into row 1 below.
    job.LastRow = std::max<int>(1, int(rows.size()));
    int r = 0;
    int lastPeriod = 0;
    for (const NoticeRow &row : rows) {
        ++r;
        // Rows of one period are adjacent after sorting, so the number is printed only on the
        // first of them. lastPeriod starting at 0 makes the first row show its number.
        job.setPrintCell(r, 0, row.period == lastPeriod ? QString() : QString::number(row.period));
        job.setPrintCell(r, 1, row.classCode);
        job.setPrintCell(r, 2, row.teacher + u' ' + row.subject);
        job.setPrintCell(r, 3, row.kind);
        job.setPrintCell(r, 4, row.after);
        job.setPrintCell(r, 5, row.reason);
        // A thick rule opens each new period and thin rules separate rows within it.
        job.setRowRule(r, row.period == lastPeriod ? Rule::Thin : Rule::Thick);
        lastPeriod = row.period;
    }
    if (rows.isEmpty())
        job.setPrintCell(1, 2, u"変更はありません"_s);
    QStringList away;
    // The footer lists every absence recorded on the date, whether or not it left a lesson to
    // change.
    for (const Absence &a : planner.book().absencesOn(planner.date()))
        away << u"%1 (%2 %3)"_s.arg(planner.staffName(a.staffId), a.reasonText(), a.periodsText());
    if (!away.isEmpty())
        job.FootLines << u"不在: "_s + away.join(u"、"_s);
    return job;
}

QStringList changedClasses(DailyPlanner &planner)
{
    QStringList classes;
    // The classes include those that only receive a swapped-in lesson, each listed once.
    for (const NoticeRow &row : noticeRows(planner)) {
        if (!classes.contains(row.classCode))
            classes << row.classCode;
    }
    std::sort(classes.begin(), classes.end());
    return classes;
}

PrintJob classNoticeJob(DailyPlanner &planner, const QString &classCode)
{
    PrintJob job;
    job.PrintTitle =
        u"授業変更のお知らせ  %1\n"_s.arg(classCode) + DailyPlanner::dateText(planner.date());
    setHeadings(job, {u"時限"_s, u"変更前"_s, u"変更後"_s}, {4, 20, 34});
    QList<NoticeRow> rows;
    for (const NoticeRow &row : noticeRows(planner)) {
        if (row.classCode == classCode)
            rows << row;
    }
    job.LastRow = std::max<int>(1, int(rows.size()));
    int r = 0;
    for (const NoticeRow &row : rows) {
        ++r;
        job.setPrintCell(r, 0, QString::number(row.period));
        job.setPrintCell(r, 1, row.subject + u" ("_s + row.teacher + u')');
        // An undecided row prints a promise of later notice instead of an empty change.
        job.setPrintCell(r, 2,
                         row.kind == u"未定"_s ? u"未定 (追って連絡します)"_s
                                               : row.kind + u": "_s + row.after);
    }
    return job;
}

PrintJob coverCountsJob(const CoverCounts &counts)
{
    PrintJob job;
    job.PrintTitle = u"補欠回数一覧\n%1年度"_s.arg(counts.year);
    setHeadings(job, {u"番号"_s, u"氏名"_s, u"補欠・自習"_s, u"不在日数"_s}, {5, 16, 10, 9});
    job.LastRow = std::max<int>(1, int(counts.rows.size()));
    int r = 0;
    for (const CoverCountRow &row : counts.rows) {
        ++r;
        job.setPrintCell(r, 0, QString::number(row.staffId));
        job.setPrintCell(r, 1, row.name);
        job.setPrintCell(r, 2, QString::number(row.covers));
        job.setPrintCell(r, 3, QString::number(row.absences));
    }
    job.LineMark5();
    // The footer gives the most and the fewest covers and their difference as taken from the
    // counts.
    job.FootLines << u"最多 %1 回  最少 %2 回  差 %3 回"_s.arg(counts.largest)
                         .arg(counts.smallest)
                         .arg(counts.spread());
    return job;
}

} // namespace soranowa
