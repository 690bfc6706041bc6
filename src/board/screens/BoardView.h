#pragma once

#include "board/BoardModel.h"
#include "board/SchoolRecords.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QMenu;

namespace soranowa {

class AppContext;
class CellEditor;
class SheetGrid;
class TimetableSource;
class PrintJob;
class frmKohyou;

// The board itself: the day boxes and filters above every teacher's week, edited in place,
// with the edit menu ("編集(&E)", also the grid's right-click popup) and printing. The regular
// board's window and the special timetable's board tab both show one; the rules live in
// BoardModel.
class BoardView : public QWidget
{
    Q_OBJECT

public:
    // The source must outlive the view. A special timetable source gives the special board.
    BoardView(AppContext &ctx, TimetableSource &source, QWidget *parent = nullptr);
    ~BoardView() override;

    SheetGrid *sheet() const { return m_sheet; }
    CellEditor *textBox() const { return m_text1; }
    BoardModel &model() { return m_model; }
    SchoolRecords &school() { return m_school; }
    TimetableSource &source() const { return m_source; }
    QComboBox *modeBox() const { return m_combo1; }
    QComboBox *filterBox() const { return m_combo2; }
    // The frame of the day boxes and filters, for a screen that adds its own boxes.
    QGroupBox *optionFrame() const { return m_frame; }
    QCheckBox *dayBox(int day) const;
    QMenu *editMenu() const { return m_editMenu; }
    // The personal timetable opened from here, if it is open.
    frmKohyou *personal() const { return m_personal; }

    // The subject and duty filters; the special board shows every teacher.
    void setFiltersVisible(bool visible);
    // Day boxes and column widths again, after the days or their periods changed.
    void WakuDisp();
    // Reads the timetable again and shows it.
    void display();
    // Commits a pending edit of the overlay box.
    void commitEdit();

    // Edit commands; those that change data do nothing while the data are protected.
    void cut();
    void copy();
    void paste();
    void copySheet(const QString &title);
    void closePeriod();
    // The confirmation, then TableClear of that mode and a new display.
    void clearTable(int mode);
    // Fills the edit menu's entries for the current cell, as when the menu opens.
    void prepareEditMenu();

    // The personal timetable of the teacher of a row (0: the first of the list), modeless.
    frmKohyou *openPersonal(int row);
    // The print dialog, then the board as its rows show. The default title is the regular one;
    // `finish` may change the texts once they are filled.
    void print(const QString &title = {}, bool headAsIs = false,
               const std::function<void(PrintJob &)> &finish = {});
    QString defaultPrintTitle() const;

signals:
    // Emitted after the timetable was written from this view or its personal timetable.
    void timetableChanged();

private:
    void buildTopBar();
    void buildEditMenu();
    QAction *addCommand(QMenu *menu, const QString &name, const QString &caption,
                        const QKeySequence &shortcut, const std::function<void()> &handler);
    void setUpGrid();
    void showRows(int firstRow, int lastRow);
    void modeChosen(int index);
    void filterChosen(int index);
    void dayToggled(int day, bool visible);

    void textCommitted(int row, int col, const QString &text);
    void store(int row, int col, const QString &text);
    void showEdit(const BoardEdit &edit);
    void lessonChosen(int index);
    void openGroup();
    bool editable() const;

    void gridKeyPressed(QKeyEvent *event);
    void gridKeyTyped(int key);
    void gridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int row, int col);
    void warn(const QString &message);

    AppContext &m_ctx;
    TimetableSource &m_source;
    SchoolRecords m_school;
    BoardModel m_model;

    SheetGrid *m_sheet = nullptr;
    CellEditor *m_text1 = nullptr;
    QGroupBox *m_frame = nullptr;
    QComboBox *m_combo1 = nullptr;
    QComboBox *m_combo2 = nullptr;
    QList<QCheckBox *> m_chkYoubi;
    QMenu *m_editMenu = nullptr;
    QAction *m_cut = nullptr;
    QAction *m_paste = nullptr;
    QAction *m_kinshi = nullptr;
    QAction *m_kopen = nullptr;
    QAction *m_teacher = nullptr;
    std::array<QAction *, 16> m_koma{};
    QList<LessonItem> m_lessons;
    QPointer<frmKohyou> m_personal;
    bool m_showing = false;
};

} // namespace soranowa
