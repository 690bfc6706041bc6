#pragma once

#include "lessons/GroupEditor.h"

#include <array>
#include <functional>
#include <memory>
#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QLabel;
class QTabWidget;
class QToolBar;

namespace soranowa {

class AppContext;
class CellEditor;
class SchoolRecords;
class SheetGrid;
class SlotRules;
class TimetableSource;

// "同時展開の編集": the groups of Tenkai.Dat with their parallel lessons, kept in step with the
// teachers' entries, put into the timetable (コマ入れ) or taken out, and listed. The scope
// says which groups are offered and the timetable which one コマ入れ writes, so the events of
// the special timetables use this screen too ("行事等の設定": the "#" groups only, teachers
// chosen by duty, no memo, no consecutive box, no list).
class frmKamoku : public QDialog
{
    Q_OBJECT
public:
    // Where コマ入れ puts the group: by default the fixed places of the group.
    using PlacementSlots = std::function<QList<int>(const GroupDraft &, QString *message)>;

    frmKamoku(AppContext &ctx, GroupScope scope, TimetableSource &timetable,
              QWidget *parent = nullptr);
    ~frmKamoku() override;

    // コマ入れ or コマ削除 done by the caller (the events of a special timetable have rules of
    // their own): given the stored group, false with *message when it could not be done.
    using TimetableStep = std::function<bool(const GroupDraft &, QString *message)>;

    void setPlacementSlots(PlacementSlots slotsOf) { m_placementSlots = std::move(slotsOf); }
    void setPlacement(TimetableStep place) { m_placement = std::move(place); }
    void setRemoval(TimetableStep remove) { m_removal = std::move(remove); }
    bool events() const { return m_scope == GroupScope::EventsOnly; }
    // Shows a group (grade 1..3, group number 1..52).
    void showGroup(int grade, int number);

    GroupDraft draft() const { return m_draft; }
    bool isDirty() const { return m_dirty; }
    // Stores the group when changed; false (with a message shown) when refused.
    bool save();
    void komaIre();
    void takeOutOfTimetable();
    void deleteGroup();
    void buildList();
    void printList();
    void addTeacher(int listRow);
    void removeCurrentLesson();
    // Cut and paste of the subject and room columns, each stored at once.
    void cutCells();
    void pasteCells();

    SheetGrid *sheet() const { return m_sheet; }
    SheetGrid *listGrid() const { return m_grid1; }
    QComboBox *gradeBox() const { return m_combo1; }
    QComboBox *groupBox() const { return m_combo2; }
    QComboBox *periodsBox() const { return m_combo3; }
    QComboBox *dayBox(int i) const { return m_day[i]; }
    QComboBox *periodBox(int i) const { return m_time[i]; }
    QCheckBox *classBox(int c) const { return m_classes[c]; }
    QListWidget *teacherList() const { return m_list1; }
    QComboBox *teacherFilter() const { return m_combo5; }
    QLineEdit *nameEdit() const { return m_text2; }
    QTabWidget *tabs() const { return m_tabs; }
    QToolBar *toolbar() const { return m_toolbar; }
    CellEditor *textBox() const { return m_text1; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void fillTeacherList();
    void fillDayBoxes();
    void fillControls();
    void updatePairs();
    void takeControls();
    void markDirty();
    void applyEditEnabled();
    void refreshGrid();
    void gridKey(int key);
    void showMessage(const QString &text);

    AppContext &m_ctx;
    QLabel *m_note = nullptr;
    GroupScope m_scope;
    TimetableSource &m_timetable;
    std::unique_ptr<SchoolRecords> m_records;
    std::unique_ptr<SlotRules> m_rules;
    std::unique_ptr<GroupEditor> m_editor;
    PlacementSlots m_placementSlots;
    TimetableStep m_placement;
    TimetableStep m_removal;
    // The day of each entry of the day lists: an event's days are the special days with periods.
    QList<int> m_placeDays;
    GroupDraft m_draft;
    bool m_loaded = false;
    bool m_dirty = false;
    bool m_appending = false;
    QList<int> m_listRecords;
    QList<GroupListRow> m_listRows;

    QTabWidget *m_tabs = nullptr;
    QToolBar *m_toolbar = nullptr;
    QComboBox *m_combo1 = nullptr;
    QComboBox *m_combo2 = nullptr;
    QComboBox *m_combo3 = nullptr;
    QComboBox *m_combo4 = nullptr;
    QComboBox *m_combo5 = nullptr;
    QComboBox *m_combo6 = nullptr;
    QCheckBox *m_check2 = nullptr;
    std::array<QCheckBox *, 13> m_classes{};
    std::array<QComboBox *, 9> m_day{};
    std::array<QComboBox *, 9> m_time{};
    QLineEdit *m_text2 = nullptr;
    QPlainTextEdit *m_text3 = nullptr;
    QListWidget *m_list1 = nullptr;
    QListWidget *m_list3 = nullptr;
    SheetGrid *m_sheet = nullptr;
    SheetGrid *m_grid1 = nullptr;
    CellEditor *m_text1 = nullptr;
    QPushButton *m_command4 = nullptr;
    QList<QWidget *> m_editWidgets;
};

} // namespace soranowa
