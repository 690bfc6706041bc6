#pragma once

#include "board/TimetableQuality.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QSpinBox;

namespace soranowa {

class SchoolRecords;
class SheetGrid;
class TimetableSource;

// The quality figures of the timetable as it stands: a table of the rules with their figures
// and the total, and below it the rows of the rule chosen in that table. Worked out again by
// 再計算 and whenever a limit changes.
class QualityPanel : public QWidget
{
    Q_OBJECT

public:
    QualityPanel(SchoolRecords &school, TimetableSource &timetable, QWidget *parent = nullptr);

    QSpinBox *runLimitBox() const { return m_runLimit; }
    QSpinBox *spreadBox() const { return m_spreadMax; }
    QPushButton *recountButton() const { return m_recount; }
    SheetGrid *summary() const { return m_summary; }
    SheetGrid *details() const { return m_details; }
    QLabel *worstLabel() const { return m_worst; }
    const QualityFigures &figures() const { return m_figures; }

    // Works the figures out again from the timetable.
    void recount();
    // Shows the rows of a rule (0..RuleCount - 1) below the table of the rules.
    void showRule(int rule);

private:
    void fillSummary();

    SchoolRecords &m_school;
    TimetableSource &m_timetable;
    QualityFigures m_figures;
    int m_rule = 0;

    QSpinBox *m_runLimit = nullptr;
    QSpinBox *m_spreadMax = nullptr;
    QPushButton *m_recount = nullptr;
    SheetGrid *m_summary = nullptr;
    QLabel *m_worst = nullptr;
    QLabel *m_detailTitle = nullptr;
    SheetGrid *m_details = nullptr;
};

} // namespace soranowa
