/*
 * Keeps each staff member's proctoring grades as text in their master record, position g holding
 * the digit g or a blank. BuntanLoad reads records 1 up to the lesser of StaffCount and
 * kMasterRecords into rows, which the screen edits, BuntanAuto refills from the classes taught,
 * NinzuKeisan counts and BuntanSave writes back. Grade arrays use indexes 1..3; index 0 is unused.
 */
#include "proctor/GradeDuties.h"

#include "data/Store.h"
#include "data/TextUtil.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

GradeSet gradesOfDuty(const QString &gradeDuty)
{
    GradeSet grades{};
    for (int g = 1; g <= 3; ++g)
        grades[g] = LeadingNumber(MidByte(gradeDuty, g, 1)) > 0;
    return grades;
}

QString gradeDutyText(const GradeSet &grades)
{
    QString text = u"   "_s;
    for (int g = 1; g <= 3; ++g) {
        if (grades[g])
            text[g - 1] = QChar(u'0' + g);
    }
    return text;
}

GradeSet gradesTaught(const MasterRec &rec)
{
    GradeSet grades{};
    for (const TantouEntry &e : rec.assign) {
        const QChar first = e.classCode.isEmpty() ? QChar() : e.classCode[0];
        // Only a class code starting with 1 to 3 counts; any other first character adds no grade.
        if (first >= u'1' && first <= u'3')
            grades[first.unicode() - u'0'] = true;
    }
    return grades;
}

QList<GradeDutyRow> BuntanLoad(const Store &store)
{
    QList<GradeDutyRow> rows;
    const int teachers = std::min(store.index().StaffCount, kMasterRecords);
    for (int r = 1; r <= teachers; ++r) {
        const MasterRec rec = store.master(r);
        GradeDutyRow row;
        row.record = r;
        row.name = rec.name;
        row.shown = rec.inUse() && rec.subjectCode > 0;
        row.grades = gradesOfDuty(rec.gradeDuty);
        rows << row;
    }
    return rows;
}

void BuntanAuto(const Store &store, QList<GradeDutyRow> &rows)
{
    for (GradeDutyRow &row : rows) {
        const MasterRec rec = store.master(row.record);
        // The name is reread too, so the rows show the stored names after the refill.
        row.name = rec.name;
        row.grades = gradesTaught(rec);
    }
}

std::array<int, 4> NinzuKeisan(const QList<GradeDutyRow> &rows)
{
    std::array<int, 4> counts{};
    for (const GradeDutyRow &row : rows) {
        for (int g = 1; g <= 3; ++g)
            counts[g] += row.grades[g] ? 1 : 0;
    }
    return counts;
}

bool BuntanSave(Store &store, const QList<GradeDutyRow> &rows)
{
    bool ok = true;
    for (const GradeDutyRow &row : rows) {
        MasterRec rec = store.master(row.record);
        rec.gradeDuty = gradeDutyText(row.grades);
        // Writing before the && keeps going after a failed write, so every row is tried and any
        // failure makes the result false.
        ok = store.writeMaster(row.record, rec) && ok;
    }
    return ok;
}

bool BuntanClear(Store &store)
{
    bool ok = true;
    // All record slots are blanked, not only those up to StaffCount; a failure is handled as in
    // BuntanSave.
    for (int r = 1; r <= kMasterRecords; ++r) {
        MasterRec rec = store.master(r);
        rec.gradeDuty = u"   "_s;
        ok = store.writeMaster(r, rec) && ok;
    }
    return ok;
}

} // namespace soranowa
