#pragma once

#include <memory>
#include <QDialog>

class QComboBox;
class QListWidget;
class QPushButton;

namespace soranowa {

class AppContext;
class Meetings;
class SchoolRecords;
class TimetableSource;

// "各種会議等の設定": LHR, meetings and other named items written into the timetable of the
// ticked staff at one day and period, the free-period search, and deletion.
class frmMeeting : public QDialog
{
    Q_OBJECT
public:
    frmMeeting(AppContext &ctx, TimetableSource &timetable, QWidget *parent = nullptr);
    ~frmMeeting() override;

    QListWidget *staffList() const { return m_list1; }
    QComboBox *nameBox() const { return m_combo3; }
    QComboBox *dayBox() const { return m_combo1; }
    QComboBox *periodBox() const { return m_combo2; }
    QComboBox *busyBox() const { return m_combo4; }
    QListWidget *resultList() const { return m_list3; }
    QPushButton *writeButton() const { return m_command1; }
    QPushButton *deleteButton() const { return m_command3; }
    QPushButton *searchButton() const { return m_command4; }

    void writeItem();
    void deleteItem();
    void searchFree();

private:
    QList<int> tickedRecords() const;
    int chosenSlot() const;
    void chooseItem(int index);
    void resetChoice();
    void applyEditEnabled();

    AppContext &m_ctx;
    TimetableSource &m_timetable;
    std::unique_ptr<SchoolRecords> m_records;
    std::unique_ptr<Meetings> m_meetings;
    QList<int> m_staff; // List2: record numbers
    QList<int> m_days;  // day number of each Combo1 entry
    QListWidget *m_list1 = nullptr;
    QListWidget *m_list3 = nullptr;
    QComboBox *m_combo1 = nullptr;
    QComboBox *m_combo2 = nullptr;
    QComboBox *m_combo3 = nullptr;
    QComboBox *m_combo4 = nullptr;
    QPushButton *m_command1 = nullptr;
    QPushButton *m_command3 = nullptr;
    QPushButton *m_command4 = nullptr;
};

} // namespace soranowa
