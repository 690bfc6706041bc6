#pragma once

#include "calendar/Calendar.h"

#include <QDate>
#include <QWidget>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace soranowa {

class AppContext;

// The content of the main menu's "カレンダー" tab: year and month lists, the month grid
// (Sunday to Saturday) with holidays and today marked, and a memo box that keeps a memo per day
// in the year files of the data folder.
class CalendarPanel : public QWidget
{
    Q_OBJECT

public:
    // Shows the month of today; today is the date given, fixed for the life of the panel.
    explicit CalendarPanel(AppContext &ctx, QWidget *parent = nullptr);
    CalendarPanel(AppContext &ctx, const QDate &today, QWidget *parent = nullptr);

    // Reopens the shown year in the context's data folder and redraws (after the folder changed).
    void reload();
    // Chooses a year and month in the lists; false when the year is not offered.
    bool showMonth(int year, int month);

    int shownYear() const { return m_calendar.year(); }
    int shownMonth() const { return m_calendar.month(); }
    QDate today() const { return m_calendar.today(); }
    QDate selectedDate() const;
    const Calendar &calendar() const { return m_calendar; }

signals:
    // Emitted with a Japanese message when a year file or a memo could not be written.
    void writeFailed(const QString &message);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWidgets();
    void YearOpen();
    void CalendarDisp();
    void MemoSave();
    void paintCell(int row, int column);
    void currentCellChanged(int row, int column);
    QDate cellDate(int row, int column) const;
    void memoFocusIn();
    void memoFocusOut();
    bool memoKey(int key);
    bool gridKey(int key);
    void showProblem(const QString &message, bool writeFailure);

    AppContext &m_ctx;
    Calendar m_calendar;
    int m_firstYear = 0; // year of the first entry of the year list

    QComboBox *m_yearList = nullptr;  // Combo1
    QComboBox *m_monthList = nullptr; // Combo2
    QTableWidget *m_grid = nullptr;   // Grid1
    QPlainTextEdit *m_memo = nullptr; // Text1
    QLabel *m_caption = nullptr;      // Label2
    QLabel *m_message = nullptr;

    bool m_memoEditing = false; // the memo box has the focus: every change is saved
    bool m_calendarReady = false;
    bool m_choosing = false; // the lists are being set from code
    QDate m_memoDay;         // the day the memo box writes to
    QString m_memoAtFocus;   // the text when the box got the focus
    QString m_acceptedMemo;  // the last text that could be stored
    bool m_memoHint = false; // the message is about the memo of the day last edited
};

} // namespace soranowa
