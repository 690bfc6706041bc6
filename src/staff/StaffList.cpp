/*
 * Builds one of two printable staff lists from the staff master records and system settings. The
 * club list has one row per named club with its advisors; the duty list has one row per duty with
 * its heads, deputies, classes and members. build fills m_headings, m_colUnits and m_rows, which
 * hold body rows only, and cell adds the headings as row 0. shapePrintJob sets the page layout,
 * then fillPrintJob copies every cell and rule into the job.
 */
#include "staff/StaffList.h"

#include "core/AppContext.h"
#include "data/TextFiles.h"
#include "data/TextUtil.h"
#include "print/PrintJob.h"
#include "print/SchoolYear.h"
#include "staff/StaffClubs.h"

#include <algorithm>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

constexpr int kAdvisorSlots = 4;
constexpr int kDutyCodes = kListSize;
// Roles whose number is a class: the classes a grade may have.
constexpr int kMaxHomeroomClass = 15;

// Records 1..TeacherCount, as far as Master.Dat has them.
int staffRows(const AppContext &ctx)
{
    // A negative count gives no rows, and a count beyond the stored records is cut to
    // kMasterRecords.
    return std::clamp(ctx.settings.TeacherCount, 0, kMasterRecords);
}

// Widens every row to `cols` cells.
void widen(QList<QStringList> &rows, int cols)
{
    // Shorter rows are padded with empty cells; longer ones are left as they are.
    for (QStringList &row : rows) {
        while (row.size() < cols)
            row.append(QString());
    }
}

} // namespace

StaffList StaffList::build(Kind kind, const AppContext &ctx)
{
    StaffList list;
    list.m_kind = kind;
    list.m_schoolName = ctx.settings.SchoolName;
    list.m_nendo = NendoLabel(ctx.settings);
    if (kind == Kind::ClubAdvisors)
        list.buildClubAdvisors(ctx);
    else
        list.buildDuties(ctx);
    return list;
}

QString StaffList::caption() const
{
    return m_kind == Kind::ClubAdvisors ? u"部活動顧問一覧"_s : u"校務分掌一覧表"_s;
}

QString StaffList::printTitle() const
{
    return m_nendo + u' ' + m_schoolName +
           (m_kind == Kind::ClubAdvisors ? u"部活顧問一覧表"_s : u"校内分掌一覧表"_s);
}

QString StaffList::copyTitle() const
{
    return m_nendo + u' ' + m_schoolName +
           (m_kind == Kind::ClubAdvisors ? u"部活動顧問一覧表"_s : u"校務分掌一覧表"_s);
}

QString StaffList::cell(int row, int col) const
{
    if (row == 0)
        return heading(col);
    return m_rows.value(row - 1).value(col);
}

void StaffList::setColumns(int count, double units)
{
    // Only adds columns, each with the given width; a smaller count changes nothing.
    while (m_headings.size() < count) {
        m_headings.append(QString());
        m_colUnits.append(units);
    }
}

void StaffList::buildClubAdvisors(const AppContext &ctx)
{
    // Advisors by club 1..50, in record order.
    std::vector<QStringList> advisors(kClubCount + 1);
    for (int r = 1; r <= staffRows(ctx); ++r) {
        const MasterRec rec = ctx.store.master(r);
        if (rec.name.isEmpty())
            continue;
        std::set<int> seen; // the same club named twice by one member counts once
        for (const int club : clubNumbers(rec)) {
            // Clubs above kClubCount, though valid record values, are not listed.
            if (club >= 1 && club <= kClubCount && seen.insert(club).second)
                advisors[club].append(rec.name);
        }
    }

    // There are at least four advisor columns, more when a named club has more advisors: six
    // advisors give columns 1顧問..6顧問.
    int advisorColumns = kAdvisorSlots;
    for (int club = 1; club <= kClubCount; ++club) {
        if (!ctx.BukatsuList.value(club).isEmpty())
            advisorColumns = std::max(advisorColumns, int(advisors[club].size()));
    }
    m_headings = {u"NO"_s, u"部活動名"_s};
    m_colUnits = {4, 15};
    for (int k = 1; k <= advisorColumns; ++k) {
        m_headings.append(QString::number(k) + u"顧問"_s);
        m_colUnits.append(15);
    }
    m_rowUnits = 2;

    for (int club = 1; club <= kClubCount; ++club) {
        const QString name = ctx.BukatsuList.value(club);
        if (name.isEmpty())
            continue;
        // NO counts listed clubs, so with only clubs 1 and 3 named they are numbered 1 and 2.
        QStringList row{QString::number(m_rows.size() + 1), name};
        row += advisors[club];
        m_rows.append(row);
    }
    widen(m_rows, colCount());
}

void StaffList::buildDuties(const AppContext &ctx)
{
    const SystemSettings &s = ctx.settings;
    int named = 0;
    for (int d = 1; d <= kDutyCodes; ++d) {
        if (!s.BunshouList[d].isEmpty())
            ++named;
    }
    // Class k goes to column k + 3. With ClassCount {5, 6, 4} the largest is 6, which gives 10
    // columns.
    const int largestClassCount = std::max({s.ClassCount[1], s.ClassCount[2], s.ClassCount[3], 0});
    m_headings = {u"NO"_s, u"分掌名"_s, u"部長・主任"_s, u"副"_s};
    m_colUnits = {3, 9, 11, 11};
    setColumns(largestClassCount + 4, 11);
    m_rowUnits = 2.5;

    std::vector<QStringList> cells(kDutyCodes + 1);
    std::vector<int> memberCount(kDutyCodes + 1, 0);
    // Starts at the number of named duties and grows below to the highest duty code any member
    // holds; rows 1..rows are output.
    int rows = named;
    // Grows the duty's row and the table's columns to reach col before writing.
    auto put = [&](int duty, int col, const QString &text) {
        QStringList &row = cells[duty];
        while (row.size() <= col)
            row.append(QString());
        row[col] = text;
        setColumns(col + 1, 11);
    };

    for (int r = 1; r <= staffRows(ctx); ++r) {
        const MasterRec rec = ctx.store.master(r);
        const int duty = rec.dutyCode;
        const QString name = CleanStr(rec.name);
        if (duty < 1 || duty > kDutyCodes || name.isEmpty())
            continue;
        rows = std::max(rows, duty);
        const QString role = rec.dutyRole;
        const int homeroom = LeadingNumber(role);
        // The deputy test comes first, so a role holding both 副 and 主任 lists the member as a
        // deputy. Deputies stack in column 3, one per line.
        if (role.contains(u'副')) {
            const QString deputies = cells[duty].value(3);
            put(duty, 3, deputies.isEmpty() ? name : deputies + u'\n' + name);
        } else if (role.contains(u"主任"_s) || role.contains(u"部長"_s)) {
            put(duty, 2, name);
        } else if (homeroom >= 1 && homeroom <= kMaxHomeroomClass) {
            put(duty, homeroom + 3, QString::number(homeroom) + u"組\n"_s + name);
        } else {
            put(duty, 4 + memberCount[duty]++, name);
        }
    }

    for (int d = 1; d <= rows; ++d) {
        QStringList row = cells[d];
        while (row.size() < 2)
            row.append(QString());
        // Cells 0 and 1 are always set, so a duty in range with no members still gets a numbered
        // row.
        row[0] = QString::number(d);
        row[1] = s.BunshouList[d];
        m_rows.append(row);
    }
    widen(m_rows, colCount());
}

void StaffList::shapePrintJob(PrintJob &job) const
{
    job.PrintTitle = printTitle();
    const bool clubs = m_kind == Kind::ClubAdvisors;
    job.HeadLines = clubs ? 2 : 1;
    job.RowLines = clubs ? 1 : 2;
    job.LastCol = colCount() - 1;
    job.LastRow = rowCount();
    job.PrintColWidth = m_colUnits;
}

void StaffList::fillPrintJob(PrintJob &job) const
{
    job.setColRule(2, Rule::Thick);
    // Rows 0..rowCount are copied, row 0 being the headings.
    for (int r = 0; r <= rowCount(); ++r) {
        for (int c = 0; c < colCount(); ++c)
            job.setPrintCell(r, c, cell(r, c));
    }
    if (m_kind == Kind::ClubAdvisors) {
        job.LineMark5();
    } else if (rowCount() >= 4) {
        // After the three grade teams.
        job.setRowRule(4, Rule::Thick);
    }
}

} // namespace soranowa
