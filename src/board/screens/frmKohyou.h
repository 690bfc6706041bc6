#pragma once

#include "board/PersonalTimetable.h"
#include "board/SchoolRecords.h"
#include "board/screens/frmSerch.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QToolBar;
class QDateEdit;

namespace soranowa {

class AppContext;
class SheetGrid;
class TimetableSource;

// "個人の時間割": one teacher's week, the teacher's lessons with their placed counts, and the
// moves: the move search marks where a lesson could go, a drag onto a marked cell exchanges
// it with a colleague's lesson of the same class. Modeless. The rules live in
// PersonalTimetable; the same screen serves a special timetable when given its source.
class frmKohyou : public QWidget
{
    Q_OBJECT

public:
    // Without a source the screen shows the regular timetable.
    explicit frmKohyou(AppContext &ctx, QWidget *parent = nullptr);
    // Over another timetable source, kept while the screen lives. A special timetable gives
    // the personal special timetable.
    frmKohyou(AppContext &ctx, std::shared_ptr<TimetableSource> source, QWidget *parent = nullptr);
    // Over a source that must outlive the screen.
    frmKohyou(AppContext &ctx, TimetableSource &source, QWidget *parent = nullptr);
    ~frmKohyou() override;

    PersonalTimetable &model() { return m_model; }
    SheetGrid *sheet() const { return m_sheet; }
    SheetGrid *entryGrid() const { return m_grid1; }
    QListWidget *teacherList() const { return m_list1; }
    QComboBox *subjectBox() const { return m_combo1; }
    QComboBox *staffTypeBox() const { return m_combo3; }
    QComboBox *levelBox() const { return m_combo2; }
    QLabel *nameLabel() const { return m_label1; }
    QLabel *totalLabel() const { return m_label2; }
    QMenu *dataMenu() const { return m_dataMenu; }
    QToolBar *toolbar() const { return m_toolbar; }
    // The candidate window, while it is open.
    frmSerch *candidates() const { return m_serch; }
    // False when no teacher is listed (the screen has said so).
    bool hasTeachers() const { return !m_model.teachers().isEmpty(); }

    void setSearchLevel(int level);
    void setSubjectFilter(int kyouka);
    // Selects only this teacher in the list and shows them.
    bool selectTeacher(int staffId);

    // The move search for a cell (day = column, period = row); true when it found candidates.
    bool KomaSerch(int day, int period);
    // Prints the selected teachers' timetables, one after another in one document.
    void print();
    // Opens the shown teacher's week of the date in the date field, with that week's daily
    // changes, in a window of its own for looking only. Returns it, or null (told).
    frmKohyou *openDatedWeek();
    void overUnderCheck();
    // Shows the teacher again from the file, after another screen changed the timetable.
    void reload();
    // Fills the popup menu for the current cell, as when it opens.
    void prepareDataMenu();

signals:
    // Emitted after this screen wrote the timetable.
    void timetableChanged();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    void buildToolbar();
    void buildDataMenu();
    void setUpGrids();
    void listTeachers();
    void teacherClicked(int position, bool selectOnly);
    void showTeacher();
    void showGrid();
    void showEntries();
    void closeCandidates();
    void placeCandidates(const MoveSearchResult &result);
    QColor shadeColor(const PersonalCell &cell) const;

    void writeSelection(int mode);
    void writeMeeting();
    void lessonChosen(int index);
    void afterWrite(const SaveOutcome &outcome, int day, int period);
    void openLessonCard();

    void gridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int row, int col);
    void gridDropped(int sourceRow, int sourceCol, int row, int col);
    void warn(const QString &message);

    AppContext &m_ctx;
    std::shared_ptr<TimetableSource> m_ownSource;
    TimetableSource &m_source;
    SchoolRecords m_school;
    PersonalTimetable m_model;

    QComboBox *m_combo1 = nullptr;
    QComboBox *m_combo3 = nullptr;
    QComboBox *m_combo2 = nullptr;
    QListWidget *m_list1 = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
    SheetGrid *m_sheet = nullptr;
    SheetGrid *m_grid1 = nullptr;
    QToolBar *m_toolbar = nullptr;
    QAction *m_lessonCard = nullptr;
    QMenu *m_dataMenu = nullptr;
    QAction *m_yj = nullptr;
    QAction *m_serchAction = nullptr;
    QList<QAction *> m_koma;
    QList<LessonItem> m_lessons;
    QPointer<frmSerch> m_serch;
    QAction *m_print = nullptr;
    QDateEdit *m_viewDate = nullptr;
    QAction *m_check = nullptr;
    // The personal special timetable: no move search, no drag, no lesson card.
    bool m_special = false;
    bool m_listing = false;
};

} // namespace soranowa
