#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace soranowa {

class Store;
struct SystemSettings;

// The per-class subject entry: for one grade and one subject area, a matrix of subject and
// credit rows by classes whose cells name the teacher. Saving makes the grade's single-class
// lessons of the subject area's teachers exactly those of the matrix; group entries, LHR
// entries and closed marks of the teachers are never touched.
class ClassMatrix
{
public:
    struct Row
    {
        QString subject;
        QString credits;      // as typed; read by its leading number when saved
        QStringList teachers; // [class - 1], one per class of the grade
    };

    // Rows shown at least; a grade with more subject and credit pairs gets more rows, so that
    // a save never drops lessons the matrix could not show.
    static constexpr int kMinRows = 10;

    ClassMatrix(Store &store, const SystemSettings &settings);

    // The Master.Dat records of the subject area's teachers (staff number set, subject area
    // equal to kyouka), in record order.
    QList<int> teachersOf(int kyouka) const;

    // Builds the matrix of a grade (DataDisp). Later teachers of the list replace earlier ones
    // in a cell they share.
    void load(int grade, int kyouka);

    int grade() const { return m_grade; }
    int classCount() const;
    const QList<int> &teacherRecords() const { return m_teachers; }
    QStringList teacherNames() const;
    // Names of the homeroom teachers of classes 1..classCount() of the grade.
    QStringList homeroomNames() const;

    std::vector<Row> &rows() { return m_rows; }
    const std::vector<Row> &rows() const { return m_rows; }
    // Makes sure rows 0..row exist.
    void ensureRow(int row);

    // What a save would refuse: a subject the file cannot hold, or a teacher with more than
    // 20 entries. Empty when the matrix can be saved.
    QString check() const;
    // Writes the matrix into the teachers' entries (DataSave). All or nothing: with a
    // problem of check() or a failing write, *error says why and the records are as before.
    bool save(QString *error = nullptr);

private:
    bool shownEntry(const QString &code, const QString &subject) const;

    Store &m_store;
    const SystemSettings &m_settings;
    int m_grade = 1;
    QList<int> m_teachers;
    std::vector<Row> m_rows;
};

} // namespace soranowa
