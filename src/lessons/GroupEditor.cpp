/*
 * Edits the groups of each grade whose teachers give lessons at the same time, keeping the group
 * record, its teachers' lesson entries and their timetable slots in step through the group's code.
 * A GroupDraft comes from load(), is checked by check() and written by store(), which clears the
 * code from every teacher entry and refills one entry per teacher of the draft. placeInto(),
 * takeOut() and replaceInto() move the group in the week tables through a WeekTransaction, while
 * remove(), repairAll() and rewriteTeachers() act on stored groups. Each writing method wraps its
 * steps in one Transaction and returns before commit() on the first failure, so the action rolls
 * back.
 */
#include "lessons/GroupEditor.h"

#include "data/Transaction.h"

#include "board/LessonCodes.h"
#include "board/SchoolRecords.h"
#include "board/SlotRules.h"
#include "board/TimetableSource.h"
#include "board/WeekTransaction.h"
#include "core/AppContext.h"
#include "data/Settings.h"
#include "data/Store.h"
#include "data/TextUtil.h"
#include "lessons/LessonFields.h"

#include <map>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// The group's code in a teacher's entry; the group entry is cleared as the editor does it,
// keeping the consecutive flag.
void clearGroupEntry(TantouEntry &e)
{
    e.classCode.clear();
    e.subject.clear();
    e.extra.clear();
    e.periods = 0;
    e.room = 0;
}

bool writeMasters(Store &store, const std::map<int, MasterRec> &after, QString *error)
{
    // Records go in record-number order; the first failure stops the loop with the store's message
    // in *error.
    for (const auto &[record, rec] : after) {
        if (!store.writeMaster(record, rec)) {
            if (error)
                *error = store.lastError();
            return false;
        }
    }
    return true;
}

} // namespace

QList<int> groupNumbers(GroupScope scope)
{
    QList<int> numbers;
    // The events-only scope covers groups 27..52, any other scope all 52.
    for (int j = scope == GroupScope::EventsOnly ? 27 : 1; j <= 52; ++j)
        numbers.append(j);
    return numbers;
}

void GroupEditor::nameUnnamedLessons(GroupDraft &draft)
{
    // The group name, cut to the subject's byte limit and cleaned, fills every lesson whose
    // subject is blank after cleaning.
    const QString name = CleanStr(LeftByte(draft.name, kSubjectBytes));
    for (GroupLesson &lesson : draft.lessons) {
        if (CleanStr(lesson.subject).isEmpty())
            lesson.subject = name;
    }
}

QString GroupDraft::code() const
{
    return groupCode(grade, number);
}

int GroupDraft::record() const
{
    // Record 0 stands for no record: grade outside 1..3 or number outside 1..52.
    return (grade >= 1 && grade <= 3 && number >= 1 && number <= 52)
               ? tenkaiRecordNumber(grade, number)
               : 0;
}

GroupEditor::GroupEditor(SchoolRecords &records) : m_records(records) {}

GroupDraft GroupEditor::load(int grade, int number) const
{
    GroupDraft d;
    d.grade = grade;
    d.number = number;
    // An invalid draft comes back with only grade and number set.
    if (!d.valid())
        return d;
    const TenkaiRec &rec = m_records.group(d.record());
    for (int c = 1; c <= kMaxClasses; ++c)
        d.classes[c] = rec.classFlags[c] == 1;
    d.memo = rec.memo.trimmed();
    d.name = rec.groupName;
    d.periods = rec.periods;
    d.consecutive = rec.consecutive == 1;
    // A colour index below 0 or above the settings' subject-area count falls back to 0.
    d.colorIndex = (rec.colorIndex < 0 || rec.colorIndex > m_records.settings().KyoukaCount)
                       ? 0
                       : rec.colorIndex;
    for (int i = 0; i < 10; ++i) {
        d.placeDay[i] = rec.placeDay[i];
        d.placePeriod[i] = rec.placePeriod[i];
    }
    for (int k = 0; k < kGroupLessons; ++k) {
        // Slots with a staff number outside 1..99 make no lesson, so the list is packed: a teacher
        // in slot 3 after three empty slots becomes lessons[0].
        if (rec.teacher[k] < 1 || rec.teacher[k] > 99)
            continue;
        const int room = rec.room[k];
        // Subjects are cut to 6 bytes and cleaned; a room outside 1..kMaxRoomCode reads as 0.
        d.lessons.append({rec.teacher[k], CleanStr(LeftByte(rec.subject[k], 6)),
                          (room >= 1 && room <= kMaxRoomCode) ? room : 0});
    }
    return d;
}

QString GroupEditor::check(const GroupDraft &draft) const
{
    // Refusals come in order: selection, lesson count, name, memo, each lesson, then each
    // teacher's entries; the first found is returned.
    if (!draft.valid())
        return u"学年と同時展開の群を選んで下さい。"_s;
    if (draft.lessons.size() > kGroupLessons)
        return u"同時展開 [%1] の授業は%2件までです。"_s.arg(draft.code()).arg(kGroupLessons);
    if (QString p = fieldProblem(draft.name, kGroupNameBytes, u"名称"_s); !p.isEmpty())
        return p;
    if (QString p = fieldProblem(draft.memo, kGroupMemoBytes, u"メモ"_s); !p.isEmpty())
        return p;
    std::set<int> teachers;
    for (const GroupLesson &lesson : draft.lessons) {
        const int record = m_records.IdIndex(lesson.teacherId);
        // The staff number must lie in 1..100 and have a master record.
        if (lesson.teacherId < 1 || lesson.teacherId > 100 || record == 0)
            return u"教員番号 %1 の職員は登録されていません。"_s.arg(lesson.teacherId);
        if (QString p = fieldProblem(Narrow(lesson.subject).trimmed(), kSubjectBytes, u"科目名"_s);
            !p.isEmpty())
            return p;
        if (lesson.room < 0 || lesson.room > 315)
            return u"教室コード %1 は使えません。"_s.arg(lesson.room);
        // The set keeps each teacher once: a teacher with two lessons needs one entry, as store()
        // puts both into the same entry.
        teachers.insert(record);
    }
    const QString code = draft.code();
    for (int record : teachers) {
        const MasterRec &rec = m_records.master(record);
        bool room = false;
        for (const TantouEntry &e : rec.assign)
            room = room || e.classCode == code || isFreeForLesson(e);
        if (!room)
            return u"%1先生の授業担当は%2件すべて使われているため、[%3] を登録できません。"_s
                .arg(rec.name)
                .arg(kEntriesPerTeacher)
                .arg(code);
    }
    return {};
}

bool GroupEditor::store(const GroupDraft &draft, TimetableSource *timetable, QString *error)
{
    if (const QString problem = check(draft); !problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    Store &store = m_records.store();
    const QString code = draft.code();
    const int t = draft.record();
    const TenkaiRec groupBefore = store.tenkai(t);

    std::map<int, MasterRec> before;
    std::map<int, MasterRec> after;
    std::set<int> formerTeachers; // staff numbers that held the group entry
    // Every master record is scanned, not only the draft's teachers, so the code is cleared
    // wherever it is held; changed records go into after.
    for (int r = 1; r <= kMasterRecords; ++r) {
        MasterRec rec = store.master(r);
        bool changed = false;
        for (TantouEntry &e : rec.assign) {
            if (e.classCode == code) {
                clearGroupEntry(e);
                changed = true;
            }
        }
        if (changed) {
            before[r] = store.master(r);
            after[r] = rec;
            if (rec.id > 0)
                formerTeachers.insert(rec.id);
        }
    }

    TenkaiRec group = groupBefore;
    for (int c = 1; c <= kMaxClasses; ++c) {
        // Flags of classes past the grade's class count keep their stored value.
        if (c <= m_records.settings().ClassCount[draft.grade])
            group.classFlags[c] = draft.classes[c] ? 1 : 0;
    }
    group.memo = draft.memo;
    group.groupName = draft.name;
    group.periods = static_cast<int16_t>(draft.periods);
    group.colorIndex = static_cast<int16_t>(draft.colorIndex);
    // Nine places are written, as fixedSlots() reads at most nine.
    for (int i = 0; i < 9; ++i) {
        group.placeDay[i] = static_cast<int16_t>(draft.placeDay[i]);
        group.placePeriod[i] = static_cast<int16_t>(draft.placePeriod[i]);
    }
    group.teacher.fill(0);
    std::set<int> currentTeachers;
    int k = 0;
    for (const GroupLesson &lesson : draft.lessons) {
        const int record = m_records.IdIndex(lesson.teacherId);
        const QString subject = Narrow(lesson.subject).trimmed();
        group.teacher[k] = static_cast<int16_t>(lesson.teacherId);
        group.subject[k] = subject;
        group.room[k] = static_cast<int16_t>(lesson.room);
        ++k;
        currentTeachers.insert(lesson.teacherId);
        // A record already cleared by the scan above is taken from after so its clearing is kept;
        // otherwise it is read fresh.
        if (!after.count(record)) {
            before[record] = store.master(record);
            after[record] = before[record];
        }
        MasterRec &rec = after[record];
        TantouEntry *target = nullptr;
        // All code entries were cleared, so one holding the code here was filled by an earlier
        // lesson of the same teacher; this lesson overwrites its subject and room, and the last
        // lesson wins.
        for (TantouEntry &e : rec.assign) {
            if (e.classCode == code) {
                target = &e;
                break;
            }
        }
        for (TantouEntry &e : rec.assign) {
            if (target)
                break;
            if (isFreeForLesson(e))
                target = &e;
        }
        if (!target)
            continue; // check() made sure this cannot happen
        target->classCode = code;
        target->subject = subject;
        target->periods = static_cast<int16_t>(draft.periods);
        target->room = static_cast<int16_t>(lesson.room);
        target->consecutive = draft.consecutive ? 1 : 0;
    }
    group.consecutive = draft.consecutive ? 1 : 0;

    // The teachers' entries, the group and the slots it leaves: one action.
    Transaction action(u"同時展開 [%1] の登録"_s.arg(code));
    // Teacher entries go first, then the group record; a failure returns before commit() and the
    // action rolls back.
    if (!writeMasters(store, after, error))
        return false;
    if (!store.writeTenkai(t, group)) {
        if (error)
            *error = store.lastError();
        return false;
    }
    // A teacher taken out of the group leaves no slot of it behind.
    for (int id : groupBefore.teacher)
        if (id > 0)
            formerTeachers.insert(id);
    if (timetable) {
        WeekTransaction tx(*timetable);
        bool any = false;
        for (int id : formerTeachers) {
            // Teachers still in the group keep their slots.
            if (currentTeachers.count(id) || id < 1 || id > 100)
                continue;
            Week &week = tx.week(id);
            for (int s = 1; s < static_cast<int>(week.slot.size()); ++s) {
                if (week.slot[s].code == code) {
                    week.slot[s].code.clear();
                    week.slot[s].label.clear();
                    any = true;
                }
            }
        }
        // The week tables are committed and marked changed only when a slot was emptied; without a
        // timetable, slots are left alone.
        if (any) {
            if (!tx.commit()) {
                if (error)
                    *error = tx.error();
                return false;
            }
            m_records.markTableChanged();
        }
    }
    return action.commit(error);
}

QList<int> GroupEditor::fixedSlots(const GroupDraft &draft, QString *message)
{
    QList<int> slotList;
    auto fail = [&](const QString &text) {
        if (message)
            *message = text;
        return QList<int>();
    };
    // Failures set *message and return an empty list, which callers read as a refusal.
    if (draft.periods <= 0)
        return fail(u"単位数を登録して下さい"_s);
    // At most nine places are read, whatever the periods.
    const int n = qMin(draft.periods, 9);
    for (int i = 0; i < n; ++i) {
        if (draft.placeDay[i] < 0 || draft.placeDay[i] > 9)
            return fail(u"曜日を指定して下さい"_s);
        if (draft.placePeriod[i] < 0 || draft.placePeriod[i] > 7)
            return fail(u"時間を指定して下さい"_s);
        // Slots run eight per day: day 2, period 3 gives 2 * 8 + 3 + 1 = 20.
        slotList.append(draft.placeDay[i] * 8 + draft.placePeriod[i] + 1);
    }
    // The class test follows the places, so a bad place is reported before a missing class.
    bool anyClass = false;
    for (int c = 1; c <= kMaxClasses; ++c)
        anyClass = anyClass || draft.classes[c];
    if (!anyClass)
        return fail(u"対象クラスを指定して下さい"_s);
    return slotList;
}

QString GroupEditor::slotCaption(const TimetableSource &timetable, int slot) const
{
    // The inverse of fixedSlots(): slot 20 gives day 19 / 8 + 1 = 3 and period 19 % 8 + 1 = 4, so
    // the caption is day 3's heading followed by "4限".
    const int day = (slot - 1) / 8 + 1;
    const int period = (slot - 1) % 8 + 1;
    return timetable.dayHeading(day) + QString::number(period) + u"限"_s;
}

bool GroupEditor::placeInto(const SlotRules &rules, TimetableSource &timetable, int grade,
                            int number, const QList<int> &slotList, QString *message)
{
    const QString code = groupCode(grade, number);
    const int t = tenkaiRecordNumber(grade, number);
    // An empty code refuses without setting *message.
    if (code.isEmpty())
        return false;
    const TenkaiRec group = m_records.store().tenkai(t);
    // Every slot and every teacher of the stored group is checked before anything is written, so a
    // refusal leaves the week tables untouched.
    for (int s : slotList) {
        if (!timetable.validSlot(s)) {
            if (message)
                *message = u"時間を指定して下さい"_s;
            return false;
        }
        for (int k = 0; k < kGroupLessons; ++k) {
            const int id = group.teacher[k];
            if (id < 1 || id > 100)
                continue;
            // The check takes the teacher's record index, not the staff number.
            const CheckAnswer answer = rules.KomaCheck({code, m_records.IdIndex(id), s, 0});
            if (!answer.isFree()) {
                if (message)
                    *message = slotCaption(timetable, s) + u"に"_s +
                               m_records.Name(m_records.IdIndex(id)) + u"の["_s + answer.CheckText +
                               u"]が既に登録されています。"_s;
                return false;
            }
        }
    }
    WeekTransaction tx(timetable);
    for (int s : slotList) {
        for (int k = 0; k < kGroupLessons; ++k) {
            const int id = group.teacher[k];
            if (id < 1 || id > 100)
                continue;
            // Each teacher's slot gets the code and a label made from the subject cut to 6 bytes.
            TableSlot &slot = tx.week(id).slot[s];
            slot.code = code;
            slot.label = slotLabelOf(CleanStr(LeftByte(group.subject[k], 6)));
        }
    }
    if (!tx.commit()) {
        if (message)
            *message = tx.error();
        return false;
    }
    m_records.markTableChanged();
    return true;
}

int GroupEditor::takeOut(TimetableSource &timetable, const QString &code, QString *error)
{
    // Returns the number of slots emptied, 0 for an empty code and -1 when the commit fails.
    if (code.isEmpty())
        return 0;
    WeekTransaction tx(timetable);
    int emptied = 0;
    for (int id = 1; id <= 100; ++id) {
        // The week is read from the timetable first, so only teachers whose week holds the code
        // are taken into the transaction.
        const Week current = timetable.week(id);
        bool holds = false;
        for (int s = 1; s < static_cast<int>(current.slot.size()); ++s)
            holds = holds || current.slot[s].code == code;
        if (!holds)
            continue;
        Week &week = tx.week(id);
        for (int s = 1; s < static_cast<int>(week.slot.size()); ++s) {
            if (week.slot[s].code == code) {
                week.slot[s].code.clear();
                week.slot[s].label.clear();
                ++emptied;
            }
        }
    }
    // The commit and the change mark happen even when nothing was emptied.
    if (!tx.commit()) {
        if (error)
            *error = tx.error();
        return -1;
    }
    m_records.markTableChanged();
    return emptied;
}

bool GroupEditor::komaIre(const SlotRules &rules, TimetableSource &timetable, int grade, int number,
                          QString *message)
{
    // The stored group is placed, not the draft on screen; a group without lessons is refused
    // before its places are read.
    const GroupDraft draft = load(grade, number);
    if (draft.lessons.isEmpty()) {
        if (message)
            *message = u"担当の教員を指定して下さい"_s;
        return false;
    }
    const QList<int> slotList = fixedSlots(draft, message);
    if (slotList.isEmpty())
        return false;
    return replaceInto(rules, timetable, grade, number, slotList, message);
}

bool GroupEditor::replaceInto(const SlotRules &rules, TimetableSource &timetable, int grade,
                              int number, const QList<int> &slotList, QString *message)
{
    // Taken out first so that the group does not block its own new places; when the new
    // places are refused, the action is rolled back and the group stays where it was.
    Transaction action(u"同時展開 [%1] のコマ入れ"_s.arg(groupCode(grade, number)));
    // A failed take-out returns before commit(), so the action rolls back.
    if (takeOut(timetable, groupCode(grade, number), message) < 0)
        return false;
    if (!placeInto(rules, timetable, grade, number, slotList, message))
        return false;
    return action.commit(message);
}

bool GroupEditor::remove(int grade, int number, TimetableSource *timetable, QString *error)
{
    const QString code = groupCode(grade, number);
    // An empty code returns false without an error text.
    if (code.isEmpty())
        return false;
    Store &store = m_records.store();
    const int t = tenkaiRecordNumber(grade, number);
    // The record is emptied, not deleted: grade, letter, colour, consecutive flag and subjects
    // keep their values, and periods 0 drops it from list() and makes fixedSlots() refuse it.
    TenkaiRec group = store.tenkai(t);
    group.classFlags.fill(0);
    group.periods = 0;
    group.teacher.fill(0);
    group.room.fill(0);
    group.groupName.clear();
    group.memo.clear();
    group.placeDay.fill(-1);
    group.placePeriod.fill(-1);
    Transaction action(u"同時展開 [%1] の削除"_s.arg(code));
    if (!store.writeTenkai(t, group)) {
        if (error)
            *error = store.lastError();
        return false;
    }
    // Each record that held the code is written on its own; a failed write returns before commit.
    for (int r = 1; r <= kMasterRecords; ++r) {
        MasterRec rec = store.master(r);
        bool changed = false;
        for (TantouEntry &e : rec.assign) {
            if (e.classCode == code) {
                clearGroupEntry(e);
                changed = true;
            }
        }
        if (changed && !store.writeMaster(r, rec)) {
            if (error)
                *error = store.lastError();
            return false;
        }
    }
    // Without a timetable, slots holding the code stay.
    if (timetable && takeOut(*timetable, code, error) < 0)
        return false;
    return action.commit(error);
}

bool GroupEditor::repairAll(QString *error)
{
    Store &store = m_records.store();
    // All 156 records of grades 1..3 and groups 1..52 are visited under one action; only changed
    // ones are written.
    Transaction action(u"同時展開データの修復"_s);
    for (int g = 1; g <= 3; ++g) {
        for (int j = 1; j <= 52; ++j) {
            const int t = tenkaiRecordNumber(g, j);
            const TenkaiRec before = store.tenkai(t);
            TenkaiRec rec = before;
            rec.grade = static_cast<int16_t>(g);
            rec.letter = groupLetter(j);
            bool changed = before.grade != rec.grade || before.letter != rec.letter;
            for (uint8_t &flag : rec.classFlags) {
                // A flag of 49 or 1 becomes 1, any other value 0.
                const uint8_t value = flag == 49 ? 1 : (flag == 1 ? 1 : 0);
                changed = changed || value != flag;
                flag = value;
            }
            for (QString &subject : rec.subject) {
                // Subjects take the same cut and cleaned form that load() reads.
                const QString cut = CleanStr(LeftByte(subject, 6));
                changed = changed || cut != subject;
                subject = cut;
            }
            if (changed && !store.writeTenkai(t, rec)) {
                if (error)
                    *error = store.lastError();
                return false;
            }
        }
    }
    return action.commit(error);
}

bool GroupEditor::rewriteTeachers(int grade, GroupScope scope, QString *error)
{
    Transaction action(u"%1年の同時展開の担当の書き直し"_s.arg(grade));
    for (int j : groupNumbers(scope)) {
        // Each group is loaded and stored again without a timetable, so teacher entries are
        // rebuilt from the group records while slots stay; a group without lessons still clears
        // entries holding its code, and the first refusal, such as a teacher with no free entry,
        // stops the whole action.
        if (!store(load(grade, j), nullptr, error))
            return false;
    }
    return action.commit(error);
}

QStringList GroupEditor::listHeadings()
{
    // Four fixed headings, then one subject heading per lesson slot of a group.
    QStringList headings{u"群"_s, u"名称"_s, u"単位"_s, u"対象クラス"_s};
    for (int k = 0; k < kGroupLessons; ++k)
        headings.append(u"科目名"_s);
    return headings;
}

QList<GroupListRow> GroupEditor::list(int grade, GroupScope scope) const
{
    QList<GroupListRow> rows;
    for (int g = 1; g <= 3; ++g) {
        // Grade 0 lists all three grades.
        if (grade != 0 && g != grade)
            continue;
        for (int j : groupNumbers(scope)) {
            const TenkaiRec &rec = m_records.group(tenkaiRecordNumber(g, j));
            // Groups with no periods, as remove() leaves them, are not listed.
            if (rec.periods <= 0)
                continue;
            const GroupDraft d = load(g, j);
            GroupListRow row{g, j, {}};
            row.cells.append(d.code());
            row.cells.append(d.name);
            row.cells.append(QString::number(d.periods) + (d.consecutive ? u"★"_s : QString()));
            QStringList classes;
            for (int c = 1; c <= m_records.settings().ClassCount[g] && c <= kMaxClasses; ++c) {
                if (d.classes[c])
                    classes.append(c < 10 ? u" "_s + QString::number(c) : QString::number(c));
            }
            row.cells.append(classes.join(u','));
            for (const GroupLesson &lesson : d.lessons)
                row.cells.append(lesson.subject + u'\n' +
                                 m_records.Name(m_records.IdIndex(lesson.teacherId)) + u'\n' +
                                 m_records.roomName(lesson.room));
            rows.append(row);
        }
    }
    return rows;
}

} // namespace soranowa
