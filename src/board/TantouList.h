#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace soranowa {

class SchoolRecords;

// A teacher in a class cell of the list: a plain name, or for a group lesson the group's
// letter part ("A", "#A") before the name.
struct TantouName
{
    QString prefix;
    QString name;
    int record = 0; // Master.Dat record of the teacher

    QString text() const { return prefix + name; }
    bool isGroup() const { return !prefix.isEmpty(); }
    bool operator==(const TantouName &o) const { return prefix == o.prefix && name == o.name; }
};

// One subject line of the work table (Grid1).
struct TantouWorkRow
{
    QString sortKey; // the area number in 3 columns and the subject line
    int area = 0;
    QString line; // 数学3 for a class's subject, the group's subject alone
    int periods = 0;
    std::vector<QList<TantouName>> classes; // [class 1..ClassCount], [0] unused

    // Column 2 + n as the work table holds it: the names on lines.
    QString cellText(int classNumber) const;
};

// One row of the visible list (Sheet).
struct TantouListRow
{
    QString areaName; // 教科
    QString line;     // 科目名
    int periods = 0;
    std::vector<TantouName> cells; // [class 1..ClassCount], [0] unused; blank name = empty
    bool visible = true;           // false: another subject area is chosen (height 0)
};

// The class-by-teacher list (frmTantou) of one grade: which teacher teaches which subject to
// which class, from the lesson assignments and the groups, with each class's lessons per
// week in its heading. It only reads.
class TantouList
{
public:
    explicit TantouList(const SchoolRecords &school);

    static QString caption() { return QStringLiteral("クラス別担当者一覧"); }
    static QStringList gradeItems(); // "第１学年" ..
    QStringList areaItems() const;   // "全教科", then the subject areas

    // Builds the work table, the list and the totals for a grade 1..3 and a subject area
    // (0 = all areas shown).
    void build(int grade, int area = 0);

    int grade() const { return m_grade; }
    int classCount() const { return m_classCount; }
    const QList<TantouWorkRow> &workTable() const { return m_work; }
    const QList<TantouListRow> &rows() const { return m_rows; }

    // Lessons per week of class n: plain names count each row, a group once per letter.
    int classTotal(int classNumber) const;
    // Heading rows of the visible grid: row 0 "教科", "科目名", "", then "1組(30)" ...;
    // row 1 "教科", "＼担任", "", then the homeroom teachers.
    QStringList headingRow(int row) const;
    // A row of the visible grid as texts: area, subject line, lessons per week, class cells.
    QStringList rowTexts(int index) const;

    // The teacher of a class cell (a double click opens the lesson card), 0 when empty.
    int teacherRecordAt(int index, int classNumber) const;
    // The teacher's place in the lesson card's list: the staff with a staff number and a
    // subject area, in record order; -1 when not there.
    int cardPosition(int record) const;

    // "2024年度 第１学年クラス別担当者一覧"
    QString printTitle() const;

private:
    TantouWorkRow &rowFor(const QString &line);

    const SchoolRecords &m_school;
    int m_grade = 1;
    int m_area = 0;
    int m_classCount = 0;
    QList<TantouWorkRow> m_work;
    QList<TantouListRow> m_rows;
    std::vector<int> m_totals;
};

} // namespace soranowa
