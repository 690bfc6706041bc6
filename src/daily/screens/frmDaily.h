#pragma once

#include "daily/DailyPlanner.h"

#include <QDate>
#include <QMainWindow>

#include <memory>

class QCalendarWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace soranowa {

class AppContext;

// The daily changes work area (日課変更): a school day chosen on the calendar, the teachers
// away that day, their lessons and the ranked proposals for each. Every decision is written
// at once as one action, which 元に戻す takes back.
class frmDaily : public QMainWindow
{
    Q_OBJECT

public:
    explicit frmDaily(AppContext &ctx, QWidget *parent = nullptr);
    ~frmDaily() override;

    // Shows a date; false (with the reason on the day line) when it has no lessons.
    bool showDate(const QDate &date);
    QDate date() const { return m_date; }

    // What the buttons do, for the keyboard and the tests.
    bool addAbsence();
    bool acceptProposal(int lessonRow, int proposalRow);
    bool acceptTypedTeacher();
    bool releaseChange();
    bool removeAbsence();

    DailyPlanner *planner() const { return m_planner.get(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWidgets();
    void buildMenus();
    void reload();
    void fillAbsences();
    void fillLessons();
    void fillProposals();
    void markHolidays(int year, int month);
    bool save(const QString &description);
    void showError(const QString &message);
    const AffectedLesson *currentLesson() const;
    void printStaffNotice();
    void printClassNotices();
    void printCoverCounts();

    AppContext &m_ctx;
    QDate m_date;
    std::unique_ptr<DailyPlanner> m_planner;
    QList<AffectedLesson> m_lessons;
    QList<Proposal> m_proposals;

    QCalendarWidget *m_calendar = nullptr;
    QLabel *m_dayInfo = nullptr;
    QComboBox *m_teacher = nullptr;
    QLineEdit *m_periods = nullptr;
    QComboBox *m_reason = nullptr;
    QLineEdit *m_note = nullptr;
    QPushButton *m_add = nullptr;
    QListWidget *m_absences = nullptr;
    QPushButton *m_removeAbsence = nullptr;
    QSpinBox *m_limit = nullptr;
    QTableWidget *m_lessonTable = nullptr;
    QListWidget *m_proposalList = nullptr;
    QLineEdit *m_typed = nullptr;
    QPushButton *m_typedButton = nullptr;
    QPushButton *m_release = nullptr;
};

// Lets the personal, class and room views show a date's week with its daily changes.
void provideDatedWeeks();

} // namespace soranowa
