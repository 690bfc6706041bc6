/*
 * Builds the class-by-teacher list of one grade from the staff records in stages. build first
 * gathers a work table of subject lines, each holding the teachers' names per class. Single-class
 * assignments feed it keyed by subject and periods; group assignments feed it from the group
 * record, keyed by the group's subject, with one name per group teacher and flagged class. It then
 * sorts the lines by area and subject and spreads each line over as many list rows as its fullest
 * class cell holds names. Finally it sums each class's periods. The accessors read only these
 * built results, so build must run first.
 */
#include "board/TantouList.h"

#include "board/LessonCodes.h"
#include "board/SchoolRecords.h"
#include "core/AppContext.h"
#include "data/TextUtil.h"
#include "print/SchoolYear.h"

#include <algorithm>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// The grade an assignment belongs to: the number its first two characters start with.
int gradeOfCode(const QString &code)
{
    // A code shorter than two characters is read whole.
    return LeadingNumber(QStringView(code).first(std::min<qsizetype>(code.size(), 2)));
}

void addName(QList<TantouName> &cell, const TantouName &name)
{
    // A name already in the cell, judged by prefix and name only (the record is not compared), is
    // not added again.
    if (!cell.contains(name))
        cell.append(name);
}

} // namespace

QString TantouWorkRow::cellText(int classNumber) const
{
    // Slot 0 is unused, so class numbers run from 1 to one below the vector size.
    if (classNumber < 1 || classNumber >= static_cast<int>(classes.size()))
        return {};
    QStringList lines;
    for (const TantouName &n : classes[classNumber])
        lines << n.text();
    return lines.join(u'\n');
}

TantouList::TantouList(const SchoolRecords &school) : m_school(school) {}

QStringList TantouList::gradeItems()
{
    return {u"第１学年"_s, u"第２学年"_s, u"第３学年"_s};
}

QStringList TantouList::areaItems() const
{
    QStringList items{u"全教科"_s};
    for (int n = 1; n <= kListSize; ++n)
        items << m_school.settings().KyoukaList[n];
    return items;
}

TantouWorkRow &TantouList::rowFor(const QString &line)
{
    // Rows are found by a linear search on the line text. The returned reference points into
    // m_work and stays usable only until the next append.
    for (TantouWorkRow &row : m_work) {
        if (row.line == line)
            return row;
    }
    TantouWorkRow row;
    row.line = line;
    row.classes.resize(static_cast<std::size_t>(m_classCount) + 1);
    m_work.append(row);
    return m_work.last();
}

void TantouList::build(int grade, int area)
{
    const SystemSettings &s = m_school.settings();
    m_school.store().refreshIndexes();
    m_grade = std::clamp(grade, 1, 3);
    m_area = area;
    // The class count is clamped to 0..kMaxClasses, which bounds every per-class vector built
    // below.
    m_classCount = std::clamp(s.ClassCount[m_grade], 0, kMaxClasses);
    m_work.clear();
    m_rows.clear();

    // Lines sort by this key: the area number (through RightByte, 3 places) first, then the line
    // text.
    auto keyOf = [](int areaNumber, const QString &line) -> QString {
        return RightByte(QString::number(areaNumber), 3) + line;
    };

    for (int r = 1; r <= 100; ++r) {
        // Only records that are in use and have a positive subject area contribute.
        if (m_school.Id(r) == 0)
            continue;
        const MasterRec &rec = m_school.master(r);
        if (rec.subjectCode <= 0)
            continue;
        for (const TantouEntry &e : rec.assign) {
            if (e.classCode.isEmpty() || gradeOfCode(e.classCode) != m_grade)
                continue;
            switch (codeKind(e.classCode)) {
            case CodeKind::SingleClass: {
                const int n = codeClass(e.classCode);
                if (n < 1 || n > m_classCount)
                    break; // a class the grade does not have
                // The line key is the subject plus the periods, so "数学" at 3 periods gives "数学3",
                // and the same subject at another count forms a line of its own.
                const QString key = e.subject + QString::number(e.periods);
                const bool isNew =
                    std::none_of(m_work.cbegin(), m_work.cend(),
                                 [&](const TantouWorkRow &w) { return w.line == key; });
                TantouWorkRow &row = rowFor(key);
                // The first assignment that creates a line sets its area, sort key and periods;
                // later teachers only add their names.
                if (isNew) {
                    row.area = rec.subjectCode;
                    row.sortKey = keyOf(row.area, key);
                    row.periods = e.periods;
                }
                // Plain names carry no prefix, so in the totals they count once per row.
                addName(row.classes[n], {QString(), rec.name, r});
                break;
            }
            case CodeKind::Group: {
                const int t = TenkaiNo(e.classCode);
                if (t == 0)
                    break;
                const TenkaiRec &group = m_school.group(t);
                // The code from its third character on becomes the prefix shown before each group
                // teacher's name.
                const QString prefix = e.classCode.mid(2);
                for (std::size_t k = 0; k < group.teacher.size(); ++k) {
                    // group.teacher holds staff numbers; IdIndex turns each into a Master.Dat
                    // record, and 0 means the staff number has no record.
                    const int teacherRecord = m_school.IdIndex(group.teacher[k]);
                    if (group.teacher[k] <= 0 || teacherRecord == 0)
                        continue;
                    const MasterRec &teacher = m_school.master(teacherRecord);
                    // Only the first six bytes of the group's subject entry, cleaned, form the
                    // line text.
                    const QString subject = CleanStr(MidByte(group.subject[k], 1, 6));
                    TantouWorkRow &row = rowFor(subject);
                    // Unlike single-class lines, a group line takes its area, key and periods from
                    // every teacher that reaches it, so the last teacher processed wins.
                    row.area = teacher.subjectCode;
                    row.sortKey = keyOf(row.area, subject);
                    // Only group class flags 1..10 are read, and only up to the grade's class
                    // count.
                    for (int n = 1; n <= 10 && n <= m_classCount; ++n) {
                        if (group.classFlags[n] == 1)
                            addName(row.classes[n], {prefix, teacher.name, teacherRecord});
                    }
                    // The teacher's own assignment of this subject says how many a week;
                    // without one, the group's count.
                    row.periods = group.periods;
                    for (const TantouEntry &own : teacher.assign) {
                        if (own.subject == subject && gradeOfCode(own.classCode) == m_grade) {
                            row.periods = own.periods;
                            break;
                        }
                    }
                }
                break;
            }
            default:
                break;
            }
        }
    }
    // stable_sort keeps lines with equal keys in the order they first appeared.
    std::stable_sort(
        m_work.begin(), m_work.end(),
        [](const TantouWorkRow &a, const TantouWorkRow &b) { return a.sortKey < b.sortKey; });

    for (const TantouWorkRow &w : m_work) {
        // A line needs as many list rows as its fullest class cell has names, and at least one;
        // row l shows the l-th name of each cell.
        qsizetype lines = 1;
        for (const QList<TantouName> &cell : w.classes)
            lines = std::max(lines, cell.size());
        for (qsizetype l = 0; l < lines; ++l) {
            TantouListRow row;
            // An area outside 1..kListSize is shown with KyoukaList[0].
            row.areaName =
                w.area >= 1 && w.area <= kListSize ? s.KyoukaList[w.area] : s.KyoukaList[0];
            row.line = w.line;
            row.periods = w.periods;
            row.cells.resize(static_cast<std::size_t>(m_classCount) + 1);
            for (int n = 1; n <= m_classCount; ++n) {
                if (l < w.classes[n].size())
                    row.cells[n] = w.classes[n][l];
            }
            // Hidden rows stay in m_rows, so row indexes and the totals cover every area.
            row.visible = m_area == 0 || w.area == m_area;
            m_rows.append(row);
        }
    }

    // Every row counts, shown or not; a group counts once per class and letter.
    m_totals.assign(static_cast<std::size_t>(m_classCount) + 1, 0);
    for (int n = 1; n <= m_classCount; ++n) {
        int plain = 0;
        std::map<QString, int> groups;
        // Example: class 2 holding a plain 数学3 row (3 periods) and two rows with prefix "A" at 2
        // periods each totals 3 + 2 = 5.
        for (const TantouListRow &row : m_rows) {
            const TantouName &name = row.cells[n];
            if (name.name.isEmpty() && name.prefix.isEmpty())
                continue;
            // The same prefix on several rows counts once, with the periods of the last such row.
            if (name.isGroup())
                groups[name.prefix] = row.periods;
            else
                plain += row.periods;
        }
        for (const auto &[prefix, periods] : groups)
            plain += periods;
        m_totals[n] = plain;
    }
}

int TantouList::classTotal(int classNumber) const
{
    if (classNumber < 1 || classNumber >= static_cast<int>(m_totals.size()))
        return 0;
    return m_totals[classNumber];
}

QStringList TantouList::headingRow(int row) const
{
    QStringList out{u"教科"_s, row == 0 ? u"科目名"_s : u"＼担任"_s, QString()};
    const StaffIndex &index = m_school.store().index();
    for (int n = 1; n <= m_classCount; ++n) {
        if (row == 0)
            out << QString::number(n) + u"組("_s + QString::number(classTotal(n)) + u')';
        else
            out << index.HomeroomName[n][m_grade];
    }
    return out;
}

QStringList TantouList::rowTexts(int index) const
{
    if (index < 0 || index >= m_rows.size())
        return {};
    const TantouListRow &row = m_rows[index];
    QStringList out{row.areaName, row.line, QString::number(row.periods)};
    for (int n = 1; n <= m_classCount; ++n)
        out << row.cells[n].text();
    return out;
}

int TantouList::teacherRecordAt(int index, int classNumber) const
{
    if (index < 0 || index >= m_rows.size() || classNumber < 1 || classNumber > m_classCount)
        return 0;
    return m_rows[index].cells[classNumber].record;
}

int TantouList::cardPosition(int record) const
{
    int position = 0;
    // A record that is unused, has no subject area, or lies outside 1..100 gives -1.
    for (int r = 1; r <= 100; ++r) {
        if (m_school.Id(r) == 0 || m_school.master(r).subjectCode <= 0)
            continue;
        if (r == record)
            return position;
        ++position;
    }
    return -1;
}

QString TantouList::printTitle() const
{
    // build clamps m_grade to 1..3, so the index into gradeItems is 0..2.
    return NendoLabel(m_school.settings()) + gradeItems()[m_grade - 1] + caption();
}

} // namespace soranowa
