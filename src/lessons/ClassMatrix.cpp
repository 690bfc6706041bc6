/*
 * Turns the single-class lessons that one subject area's teachers hold in one grade into an
 * editable grid, and writes the grid back into their entries. load() fixes the grade and the
 * teacher list that every later call works from, so check() and save() rely on a load() of the
 * same grade; the rows are edited in between. shownEntry() alone decides which entries belong to
 * the grid: load() reads only those, check() counts them as room to fill, and save() clears them
 * before filling from the rows.
 */
#include "lessons/ClassMatrix.h"

#include "data/Transaction.h"

#include "board/LessonCodes.h"
#include "data/Settings.h"
#include "data/Store.h"
#include "data/TextUtil.h"
#include "lessons/LessonFields.h"

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

ClassMatrix::ClassMatrix(Store &store, const SystemSettings &settings)
    : m_store(store), m_settings(settings)
{
}

// A record counts when its staff number is positive and its subject area equals kyouka; the list
// holds record numbers, not staff numbers.
QList<int> ClassMatrix::teachersOf(int kyouka) const
{
    QList<int> records;
    for (int r = 1; r <= kMasterRecords; ++r) {
        const MasterRec rec = m_store.master(r);
        if (rec.id > 0 && rec.subjectCode == kyouka)
            records.append(r);
    }
    return records;
}

int ClassMatrix::classCount() const
{
    // A grade outside 1..3 has no classes; the settings' count is clamped to 0..kMaxClasses.
    return (m_grade >= 1 && m_grade <= 3) ? qBound(0, m_settings.ClassCount[m_grade], kMaxClasses)
                                          : 0;
}

QStringList ClassMatrix::teacherNames() const
{
    QStringList names;
    for (int r : m_teachers)
        names.append(m_store.master(r).name);
    return names;
}

QStringList ClassMatrix::homeroomNames() const
{
    QStringList names;
    const StaffIndex &index = m_store.index();
    for (int c = 1; c <= classCount(); ++c)
        names.append(c <= 15 ? index.HomeroomName[c][m_grade] : QString());
    return names;
}

void ClassMatrix::ensureRow(int row)
{
    // New rows get one empty cell per class of the current grade, so m_grade must be set before
    // rows are made.
    while (static_cast<int>(m_rows.size()) <= row)
        m_rows.push_back({QString(), QString(), QStringList(classCount(), QString())});
}

// A single-class lesson of the grade that the matrix has a column for. LHR and closed marks
// are not lessons of a subject and stay out of the matrix and out of its save.
bool ClassMatrix::shownEntry(const QString &code, const QString &subject) const
{
    // The code must also have '-' as its second character, as in "2-3", the form save() writes.
    if (!isSingleClassCode(code) || codeGrade(code) != m_grade || code.size() < 3 ||
        code[1] != u'-')
        return false;
    if (subject.isEmpty() || subject == u"LHR"_s || subject == u"×"_s)
        return false;
    const int classNo = codeClass(code);
    return classNo >= 1 && classNo <= classCount();
}

void ClassMatrix::load(int grade, int kyouka)
{
    m_grade = grade;
    m_teachers = teachersOf(kyouka);
    m_rows.clear();
    // Ten empty rows exist before reading; next counts the rows in use.
    ensureRow(kMinRows - 1);
    int next = 0;
    for (int r : m_teachers) {
        const MasterRec rec = m_store.master(r);
        for (const TantouEntry &e : rec.assign) {
            if (!shownEntry(e.classCode, e.subject))
                continue;
            const int classNo = codeClass(e.classCode);
            // Entries with the same subject and the same leading number of credits share a row: a
            // subject with 4 periods in 1-1 and in 1-3 fills cells 0 and 2 of one row, while 3
            // periods opens another.
            int row = -1;
            for (int i = 0; i < next; ++i) {
                if (m_rows[i].subject == e.subject &&
                    LeadingNumber(m_rows[i].credits) == e.periods) {
                    row = i;
                    break;
                }
            }
            if (row < 0) {
                row = next++;
                ensureRow(row);
                m_rows[row].subject = e.subject;
                m_rows[row].credits = QString::number(e.periods);
            }
            // A later teacher's name replaces an earlier one in the same cell.
            m_rows[row].teachers[classNo - 1] = rec.name;
        }
    }
}

QString ClassMatrix::check() const
{
    const QStringList names = teacherNames();
    std::map<QString, int> wanted;
    for (const Row &row : m_rows) {
        // Rows without a subject or credits are skipped here as in save(), so their cells are
        // neither checked nor written.
        if (row.subject.isEmpty() || row.credits.isEmpty())
            continue;
        const QString problem = fieldProblem(row.subject, kSubjectBytes, u"科目名"_s);
        if (!problem.isEmpty())
            return problem;
        for (const QString &name : row.teachers) {
            if (name.isEmpty())
                continue;
            if (!names.contains(name))
                return u"「%1」はこの教科の教員一覧にありません。"_s.arg(name);
            ++wanted[name];
        }
    }
    for (int r : m_teachers) {
        const MasterRec rec = m_store.master(r);
        const auto it = wanted.find(rec.name);
        if (it == wanted.end())
            continue;
        // Entries the grid holds count as free because save() clears them first: a teacher wanting
        // 5 cells with 3 free and 1 shown entry has room for 4 and is refused.
        int free = 0;
        for (const TantouEntry &e : rec.assign) {
            if (isFreeForLesson(e) || shownEntry(e.classCode, e.subject))
                ++free;
        }
        if (it->second > free)
            return u"%1先生の授業担当は%2件までです（登録しようとした授業 %3件、空き %4件）。"_s
                .arg(rec.name)
                .arg(kEntriesPerTeacher)
                .arg(it->second)
                .arg(free);
    }
    return {};
}

bool ClassMatrix::save(QString *error)
{
    if (const QString problem = check(); !problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    // Every record is built in memory first, so nothing is written unless check() passed.
    std::vector<std::pair<int, MasterRec>> after;
    for (int r : m_teachers) {
        MasterRec rec = m_store.master(r);
        for (TantouEntry &e : rec.assign) {
            if (shownEntry(e.classCode, e.subject))
                clearEntry(e);
        }
        for (const Row &row : m_rows) {
            if (row.subject.isEmpty() || row.credits.isEmpty())
                continue;
            for (int c = 0; c < static_cast<int>(row.teachers.size()); ++c) {
                if (row.teachers[c] != rec.name)
                    continue;
                // Each cell takes the teacher's first free entry.
                for (TantouEntry &e : rec.assign) {
                    if (!isFreeForLesson(e))
                        continue;
                    e.subject = row.subject;
                    // c is zero-based: grade 2 with c = 2 gives code "2-3" and room 203.
                    e.classCode = QString::number(m_grade) + u'-' + QString::number(c + 1);
                    e.periods = static_cast<int16_t>(LeadingNumber(row.credits));
                    e.room = static_cast<int16_t>(m_grade * 100 + c + 1);
                    break;
                }
            }
        }
        after.emplace_back(r, rec);
    }
    // Returning before commit() leaves the action uncommitted, so a failed write keeps every
    // record as before.
    Transaction action(u"%1年のクラス別科目の登録"_s.arg(m_grade));
    for (const auto &[record, rec] : after) {
        if (!m_store.writeMaster(record, rec)) {
            if (error)
                *error = m_store.lastError();
            return false;
        }
    }
    return action.commit(error);
}

} // namespace soranowa
