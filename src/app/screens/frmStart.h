#pragma once

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>

class QAction;
class QLabel;
class QTabWidget;

namespace soranowa {

class AppContext;
class CalendarPanel;
class frmDrvSet;
class frmDaily;
class frmHistory;

// The main menu: the toolbar of the work areas, the calendar and version tabs, the status bar.
class frmStart : public QMainWindow
{
    Q_OBJECT

public:
    explicit frmStart(AppContext &ctx, QWidget *parent = nullptr);
    ~frmStart() override;

    // Opens the data folder; false (after telling the user) when no folder can be used.
    bool loadData();

    // The toolbar button of a key ("code", "master", "jikan", "tokuhen", "kantoku", "end").
    QAction *button(const QString &key) const;
    QTabWidget *tabs() const { return m_ssTab1; }

    // Enables the buttons by role, staff count and which work areas exist.
    void refreshButtons();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildToolbar();
    void buildTabs();
    bool canOpen(const QString &key) const;
    void openWorkArea(const QString &key);
    void showCalendar();
    void openSettings();
    void openStaffMaster();
    void openProctoring();
    void openHistory();
    void openDaily();
    void applyPrintDefaults();
    // The status bar says when the data folder in use is not the configured one, or is open
    // for reading only; announce also tells it in a box.
    void showDataState(bool announce);

    AppContext &m_ctx;
    QTabWidget *m_ssTab1 = nullptr;
    CalendarPanel *m_calendar = nullptr;
    QLabel *m_schoolName = nullptr;
    QLabel *m_dataState = nullptr;
    QPointer<frmDrvSet> m_settings;
    QPointer<QWidget> m_proctoring;
    QPointer<frmHistory> m_history;
    QPointer<frmDaily> m_daily;
    std::map<QString, QAction *> m_buttons;
    // The work areas that exist, by button key. Buttons without one stay disabled.
    std::map<QString, std::function<void()>> m_openers;
    QString m_publishFolder; // where "Web公開" wrote last
};

} // namespace soranowa
