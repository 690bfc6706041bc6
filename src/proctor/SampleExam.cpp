/*
 * Builds the demo school's first exam in three steps that must run in this order. First it writes
 * and saves a "grade-class" room text for every class the settings count. Then it recreates the
 * exam file of the current exam code from its defaults. Last, it sets room use and the dates of
 * five school days through the book. A failure in either of the first two steps returns at once;
 * the later setters are and-ed into one flag, and on failure the book's last error is passed out.
 */
#include "proctor/SampleExam.h"

#include "core/AppContext.h"
#include "proctor/Proctoring.h"

#include <QDate>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

bool setUpSampleExam(AppContext &ctx, QString *error)
{
    Proctoring book(ctx);
    for (int n = 1; n <= kExamRooms; ++n) {
        const int g = gradeOfRoom(n);
        // Position of the room within its grade, counted from 1: for example, if kRoomsPerGrade is
        // 20, room 23 is class (22 % 20) + 1 = 3 of its grade.
        const int c = (n - 1) % kRoomsPerGrade + 1;
        // Rooms past the grade's class count get an empty text, so only real classes get a name.
        book.setRoomText(n, c <= ctx.settings.ClassCount[g]
                                ? QString::number(g) + u'-' + QString::number(c)
                                : QString());
    }
    if (!book.RoomSave(error))
        return false;
    // A file left from an earlier school would keep its old shape.
    const int code = ctx.settings.KousaCode;
    // ExamOpen creates the file with its defaults only when it is missing or empty, so deleting it
    // first makes the layout start fresh.
    QFile::remove(book.examFilePath(code));
    if (!book.ExamOpen(code, error))
        return false;
    // Once ok is false, the && short-circuits and the remaining setRoomUsed calls are skipped.
    bool ok = book.setExamPeriods(3);
    for (int n = 1; n <= kExamRooms; ++n) {
        for (int k = 0; k < kExamSlots; ++k)
            ok = ok && book.setRoomUsed(n, k,
                                        book.exam().roomShown(n) &&
                                            periodOfSlot(k) <= (dayOfSlot(k) < 5 ? 3 : 2));
    }
    // Mid-term exams: the Tuesday of the fourth week of May and the four school days after it.
    QDate day(QDate::currentDate().year(), 5, 22);
    // May 22..28 always holds the fourth Tuesday of May, so the first Tuesday on or after the 22nd
    // is that day.
    while (day.dayOfWeek() != Qt::Tuesday)
        day = day.addDays(1);
    for (int d = 1; d <= 5; ++d) {
        // dayOfWeek is 1..7 with Saturday 6 and Sunday 7, so weekends are skipped. Starting on a
        // Tuesday, days 1..4 fall Tuesday to Friday and day 5 on the next Monday.
        while (day.dayOfWeek() > 5)
            day = day.addDays(1);
        // Month/day, then the entry of DayChars at the weekday number 1..7.
        book.setDate(d, u"%1/%2(%3)"_s.arg(day.month())
                            .arg(day.day())
                            .arg(AppContext::DayChars().at(day.dayOfWeek())));
        day = day.addDays(1);
    }
    ok = ok && book.DateSave();
    if (!ok && error)
        *error = book.lastError();
    return ok;
}

} // namespace soranowa
