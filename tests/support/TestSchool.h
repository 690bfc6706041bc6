#pragma once

#include "core/AppContext.h"
#include "data/Records.h"
#include "support/QtPrinters.h"

#include <QString>
#include <QTemporaryDir>

#include <array>
#include <initializer_list>
#include <memory>

namespace soranowa::test {

// A small school on a temporary folder, built through the real Store, for tests of the
// timetable, the maker and the views:
//
//     TestSchool school;
//     school.teacher(7, u"山田"_s).assign(u"1-3"_s, u"数Ⅰ"_s, 3, 103);
//     school.group(u"1-A"_s, u"選択A"_s, 2).classes({1, 2}).lesson(7, u"音楽"_s, 1);
//     school.place(7, 2, 2, u"1-3"_s);   // Tuesday period 2, label from 7's assignment
//
// The folder is both the program folder and the data folder. Settings start as the program's
// defaults (Monday..Friday 6 periods, no Saturday, 10 classes per grade, rooms 音楽 美術 書道)
// with the class rooms 101..315 named. Every change is written at once; ctx() and store()
// rebuild the staff indexes first when staff or groups changed.
class TestSchool
{
public:
    TestSchool();
    ~TestSchool();
    TestSchool(const TestSchool &) = delete;
    TestSchool &operator=(const TestSchool &) = delete;

    AppContext &ctx();
    Store &store();
    SystemSettings &settings() { return m_ctx->settings; }
    QString folder() const; // with a trailing "/"

    // Periods of Monday, Tuesday, ... in order; days not given keep their count.
    TestSchool &periods(std::initializer_list<int> perDay);
    TestSchool &classes(int grade1, int grade2, int grade3);
    TestSchool &roomName(int room, const QString &name);
    // Writes the settings file, so that a separate program (the command line) sees them.
    bool saveSettings();

    class Teacher
    {
    public:
        // Adds an assignment in the first free entry.
        Teacher &assign(const QString &classCode, const QString &subject, int periods, int room = 0,
                        bool consecutive = false);
        Teacher &job(int jobCode);        // 8 = part-time lecturer
        Teacher &subjectArea(int kyouka); // 0 leaves the teacher out of the lists
        Teacher &duty(int dutyCode, const QString &role = {});
        int id() const { return m_id; }
        int record() const { return m_record; }

    private:
        friend class TestSchool;
        Teacher(TestSchool &school, int record, int id)
            : m_school(school), m_record(record), m_id(id)
        {
        }
        MasterRec read() const;
        void write(const MasterRec &rec);
        TestSchool &m_school;
        int m_record;
        int m_id;
    };

    // The staff member with this staff number, created in the next free Master.Dat record
    // (so record numbers and staff numbers differ unless the test wants them equal).
    Teacher teacher(int id, const QString &name = {}, int kyouka = 1);
    // Creates the staff member in the given Master.Dat record.
    Teacher teacherAt(int record, int id, const QString &name, int kyouka = 1);
    int recordOf(int id) const;

    class Group
    {
    public:
        Group &classes(std::initializer_list<int> classNumbers);
        // Adds a parallel lesson and the matching assignment to the teacher.
        Group &lesson(int teacherId, const QString &subject, int room = 0);
        Group &consecutive(bool on = true);
        int record() const { return m_record; }
        QString code() const { return m_code; }

    private:
        friend class TestSchool;
        Group(TestSchool &school, int record, const QString &code)
            : m_school(school), m_record(record), m_code(code)
        {
        }
        TestSchool &m_school;
        int m_record;
        QString m_code;
    };

    // The group of a code such as "1-A" or "2-#C", with its name and lessons per week.
    Group group(const QString &code, const QString &name, int periods = 1);

    // Puts a lesson into the teacher's slot. Without a label, the subject of the teacher's
    // first assignment of that code is used (for a group: the teacher's parallel lesson).
    void place(int id, int day, int period, const QString &code);
    void place(int id, int day, int period, const QString &code, const QString &label,
               bool fixed = false);
    // Every teacher of the group gets the group's code and their subject.
    void placeGroup(const QString &code, int day, int period);
    void closePeriod(int id, int day, int period, const QString &label = {}); // "×"
    void meeting(int id, int day, int period, const QString &name);
    void lhr(int id, int day, int period, const QString &classCode);
    void setSlot(int id, int slot, const TableSlot &value);
    TableSlot slot(int id, int day, int period) const;
    TableRec week(int id) const;

private:
    void touchStaff() { m_indexesStale = true; }

    QTemporaryDir m_dir;
    std::unique_ptr<AppContext> m_ctx;
    bool m_indexesStale = true;
    std::array<int, 101> m_recordOf{}; // staff number -> Master.Dat record
};

} // namespace soranowa::test
