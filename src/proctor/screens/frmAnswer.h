#pragma once

#include "proctor/AnswerCover.h"

#include <QMainWindow>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace soranowa {

class AppContext;
class Proctoring;
class SchoolRecords;
class SheetGrid;
class TantouList;

// "答案表紙の印刷": the answer-sheet covers of one grade for one exam period, one page per
// room marked for printing. Proctors come from the proctoring data, subjects and teachers
// from the class-by-teacher list.
class frmAnswer : public QMainWindow
{
    Q_OBJECT

public:
    frmAnswer(AppContext &ctx, Proctoring &book, QWidget *parent = nullptr);
    ~frmAnswer() override;

    SheetGrid *sheet() const { return m_sheet; }
    QComboBox *dayList() const { return m_day; }
    QComboBox *periodList() const { return m_period; }
    QComboBox *gradeList() const { return m_grade; }
    QComboBox *subjectList() const { return m_subjects; }
    QLineEdit *subjectField() const { return m_subject; }
    QLineEdit *setterField() const { return m_setter; }
    QCheckBox *appendBox() const { return m_append; }
    const QList<CoverRow> &rows() const { return m_rows; }

    // Reads the rooms of the chosen grade, day and period.
    void DataDisp();
    void chooseSubject(const QString &subject);
    // The covers of the rows marked for printing: false when nothing was printed.
    bool printCovers();
    QList<CoverPage> pages() const;

private:
    void fillSubjects();
    void showRows();
    void cellClicked(int row, int col);
    void cellDoubleClicked(int row, int col);
    void sheetKey(QKeyEvent *event);

    AppContext &m_ctx;
    Proctoring &m_book;
    std::unique_ptr<SchoolRecords> m_school;
    std::unique_ptr<TantouList> m_list;
    QList<CoverRow> m_rows;
    SheetGrid *m_sheet = nullptr;
    QLineEdit *m_title = nullptr;
    QLineEdit *m_subject = nullptr;
    QLineEdit *m_setter = nullptr;
    QLineEdit *m_duration = nullptr;
    QComboBox *m_day = nullptr;
    QLabel *m_date = nullptr;
    QComboBox *m_period = nullptr;
    QComboBox *m_grade = nullptr;
    QComboBox *m_area = nullptr;
    QComboBox *m_subjects = nullptr;
    QCheckBox *m_append = nullptr;
    QPlainTextEdit *m_notices = nullptr;
    QComboBox *m_corner = nullptr;
    QComboBox *m_binding = nullptr;
    bool m_freshKey = true;
    bool m_pairing = false;
};

} // namespace soranowa
