/*
 * Main menu window with three parts: a toolbar built from a fixed table of buttons, a tab widget
 * holding a calendar placeholder and a version tab, and a status bar showing the school name and
 * the data state. Each button key picks its action in one of two ways: a local opener lambda in
 * m_openers, or, for keys in kLinkedAreas, a screen registered with ScreenLinks. refreshButtons
 * enables each button by whether it can open, by admin mode and by staff count, and reruns every
 * time the window is activated. loadData must follow construction: it opens the data folder
 * through the AppContext, installs the store's write-error handler (which the destructor removes)
 * and swaps the placeholder tab for the calendar. Closing the window quits the application.
 */
#include "app/screens/frmStart.h"

#include "app/screens/frmDrvSet.h"
#include "app/screens/frmHistory.h"
#include "app/screens/ProgramPicture.h"
#include "app/screens/VersionText.h"
#include "app/screens/WebPublish.h"
#include "calendar/screens/CalendarPanel.h"
#include "core/AppContext.h"
#include "core/PrintSettings.h"
#include "daily/screens/frmDaily.h"
#include "data/TextFiles.h"
#include "proctor/screens/frmKantoku.h"
#include "staff/screens/frmPerson.h"
#include "ui/screens/ScreenLinks.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// One toolbar button. The key selects the opener, becomes the QAction's object name and indexes
// m_buttons; the caption appears under the icon.
struct ButtonSpec
{
    QString key;
    QString caption;
    QChar accessKey; // Alt + this letter pushes the button; the caption shows it
    // When empty, normalToolTip falls back to the caption.
    QString toolTip;
    QStyle::StandardPixmap icon;
};

// The toolbar shows the buttons in this order. tokuhen and end carry no tooltip text, so their
// caption is used instead.
const ButtonSpec kButtons[] = {
    {u"code"_s, u"環境設定"_s, u'C', u"環境を設定します"_s, QStyle::SP_FileDialogDetailedView},
    {u"master"_s, u"職員マスター"_s, u'M', u"職員マスターの作成"_s, QStyle::SP_DirHomeIcon},
    {u"jikan"_s, u"時間割"_s, u'J', u"時間割の作成"_s, QStyle::SP_FileDialogListView},
    {u"tokuhen"_s, u"特編時間割"_s, u'T', QString(), QStyle::SP_FileDialogContentsView},
    {u"kantoku"_s, u"考査監督"_s, u'K', u"考査監督作成"_s, QStyle::SP_FileDialogInfoView},
    {u"daily"_s, u"日課変更"_s, u'D', u"その日の授業の交換・補欠を決めます"_s,
     QStyle::SP_FileDialogNewFolder},
    {u"history"_s, u"変更履歴"_s, u'H', u"変更の履歴を見て、元に戻します"_s,
     QStyle::SP_BrowserReload},
    {u"publish"_s, u"Web公開"_s, u'W', u"時間割をWebページとして書き出します"_s,
     QStyle::SP_DialogSaveButton},
    {u"end"_s, u"終了"_s, u'X', QString(), QStyle::SP_DialogCloseButton},
};

// Work areas whose screens register themselves in the screen links.
const std::map<QString, ScreenId> kLinkedAreas = {
    {u"jikan"_s, ScreenId::Board},
    {u"tokuhen"_s, ScreenId::SpecialStore},
    {u"kantoku"_s, ScreenId::Proctor},
};

// Tooltip a button shows once its work area exists: its toolTip, or its caption when that is
// empty. For example "end" gives 終了. An unknown key gives an empty string.
QString normalToolTip(const QString &key)
{
    for (const ButtonSpec &button : kButtons) {
        if (button.key == key)
            return button.toolTip.isEmpty() ? button.caption : button.toolTip;
    }
    return {};
}

} // namespace

// Reads the club list and fills the openers before the toolbar is built. The data folder is not
// opened here, so button state is first set by loadData or by a window activation.
frmStart::frmStart(AppContext &ctx, QWidget *parent) : QMainWindow(parent), m_ctx(ctx)
{
    setObjectName(u"frmStart"_s);
    setWindowTitle(u"ソラノワ"_s);
    setWindowIcon(QIcon(programPicture(64)));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);

    m_ctx.BukatsuList = BukatsuRead(m_ctx.ProgDir);
    applyPrintDefaults();
    // jikan and tokuhen get no opener here; they open through kLinkedAreas once their screen is
    // registered.
    m_openers[u"code"_s] = [this] { openSettings(); };
    m_openers[u"master"_s] = [this] { openStaffMaster(); };
    m_openers[u"kantoku"_s] = [this] { openProctoring(); };
    m_openers[u"end"_s] = [this] { close(); };
    m_openers[u"history"_s] = [this] { openHistory(); };
    // The folder is passed by pointer so publishWebSite can read the last folder and keep the new
    // one between uses of the button.
    m_openers[u"publish"_s] = [this] { publishWebSite(m_ctx, &m_publishFolder, this); };
    m_openers[u"daily"_s] = [this] { openDaily(); };
    // The personal timetable shows a date's week with its daily changes.
    provideDatedWeeks();

    buildToolbar();
    buildTabs();

    // The school-name label stretches across the bar and is updated when settings are stored.
    // m_dataState is a permanent, red, right-side label filled by showDataState.
    m_schoolName = new QLabel(m_ctx.settings.SchoolName, this);
    m_schoolName->setObjectName(u"StatusBar1.Panel1"_s);
    statusBar()->setObjectName(u"StatusBar1"_s);
    statusBar()->addWidget(m_schoolName, 1);
    m_dataState = new QLabel(this);
    m_dataState->setObjectName(u"StatusBar1.DataState"_s);
    m_dataState->setStyleSheet(u"color: #b00000;"_s);
    statusBar()->addPermanentWidget(m_dataState);
    resize(560, 440);
}

// Removes the handler that loadData gave the store, because that handler captures this window.
frmStart::~frmStart()
{
    m_ctx.store.setWriteErrorHandler({});
}

// Created on first use as a child window. If it is ever deleted, the QPointer becomes null and the
// next call builds a new one.
void frmStart::openDaily()
{
    if (!m_daily)
        m_daily = new frmDaily(m_ctx, this);
    m_daily->show();
    m_daily->raise();
    m_daily->activateWindow();
}

// Unlike openDaily, this refills the list on every call, so a window kept from earlier also shows
// the actions done since.
void frmStart::openHistory()
{
    if (!m_history)
        m_history = new frmHistory(m_ctx, this);
    m_history->fill();
    m_history->show();
    m_history->raise();
    m_history->activateWindow();
}

void frmStart::showDataState(bool announce)
{
    const Store::OpenResult &open = m_ctx.lastOpen;
    QStringList notes;
    QString state;
    if (open.fellBack) {
        state = u"プログラムフォルダのデータを使用中"_s;
        notes << u"設定のデータフォルダ %1 が使えないため、プログラムフォルダ %2 のデータを"
                 u"使っています。\n(%3)"_s.arg(QDir::toNativeSeparators(m_ctx.settings.DataDir),
                                               QDir::toNativeSeparators(open.dataDir),
                                               open.fallbackReason);
    }
    if (open.readOnly) {
        // The separator is added only when the fallback text is already present.
        state += QString(state.isEmpty() ? u""_s : u"・"_s) + u"読み取り専用"_s;
        notes << u"データを読み取り専用で開きました。変更は保存できません。\n%1"_s.arg(
            open.readOnlyReason);
    }
    notes << open.notes;
    m_dataState->setText(state);
    m_dataState->setToolTip(notes.join(u"\n\n"_s));
    if (announce && !notes.isEmpty())
        QMessageBox::warning(this, u"ソラノワ"_s, notes.join(u"\n\n"_s));
}

void frmStart::buildToolbar()
{
    auto *toolbar = addToolBar(u"Toolbar1"_s);
    toolbar->setObjectName(u"Toolbar1"_s);
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar->setIconSize(QSize(32, 32));
    toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    for (const ButtonSpec &button : kButtons) {
        QAction *action = toolbar->addAction(style()->standardIcon(button.icon), button.caption);
        action->setObjectName(button.key);
        // The button's caption carries the access key ("時間割(J)"); the button registers
        // Alt + the letter from it.
        action->setIconText(button.caption + u"(&"_s + button.accessKey + u')');
        action->setToolTip(normalToolTip(button.key));
        // The key is captured by value, so each action opens its own area after the loop moves on.
        connect(action, &QAction::triggered, this, [this, key = button.key] { openWorkArea(key); });
        // m_buttons is a std::map, so refreshButtons visits the keys in alphabetical order, not
        // toolbar order.
        m_buttons[button.key] = action;
        // Toolbar buttons take no focus by default: Tab must reach them.
        if (QWidget *widget = toolbar->widgetForAction(action))
            widget->setFocusPolicy(Qt::TabFocus);
    }
    // Every button shown: one folded into the toolbar's overflow menu is out of Tab's reach.
    setMinimumWidth(toolbar->sizeHint().width() + 8);
}

// Tab 0 is an empty placeholder that showCalendar replaces. Tab 1 centres the program picture, a
// bold title at 1.4 times the default point size and the version text between two stretches.
void frmStart::buildTabs()
{
    m_ssTab1 = new QTabWidget(this);
    m_ssTab1->setObjectName(u"SSTab1"_s);

    m_ssTab1->addTab(new QWidget(m_ssTab1), u"カレンダー"_s); // filled once the data folder is open

    auto *versionTab = new QWidget(m_ssTab1);
    auto *picture = new QLabel(versionTab);
    picture->setPixmap(programPicture(80));
    picture->setAlignment(Qt::AlignCenter);
    auto *lblTitle = new QLabel(programTitle(), versionTab);
    lblTitle->setObjectName(u"lblTitle"_s);
    lblTitle->setAlignment(Qt::AlignCenter);
    QFont titleFont = lblTitle->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    auto *lblVersion = new QLabel(versionText(), versionTab);
    lblVersion->setObjectName(u"lblVersion"_s);
    lblVersion->setAlignment(Qt::AlignCenter);
    auto *versionLayout = new QVBoxLayout(versionTab);
    versionLayout->addStretch();
    versionLayout->addWidget(picture);
    versionLayout->addWidget(lblTitle);
    versionLayout->addWidget(lblVersion);
    versionLayout->addStretch();
    m_ssTab1->addTab(versionTab, u"バージョン"_s);

    setCentralWidget(m_ssTab1);
    m_ssTab1->setCurrentIndex(0);
}

// The wait cursor covers only openData, so the error box that may follow shows the normal cursor.
// On failure this returns false without installing the write handler; main then exits with status
// 1.
bool frmStart::loadData()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool ok = m_ctx.openData(&error);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        QMessageBox::critical(
            this, u"ソラノワ"_s,
            error + u"\n\n環境設定のデータフォルダを確認してください。プログラムを終了します。"_s);
        return false;
    }
    // A worker (the maker) may be the writer: the box is shown by this window's thread.
    m_ctx.store.setWriteErrorHandler([this](const QString &message) {
        // With AutoConnection, the box is shown directly when the writer is on this window's
        // thread and is queued otherwise. The active window, when there is one, becomes the parent
        // so the box appears over the screen in use.
        QMetaObject::invokeMethod(
            this,
            [this, message] {
                QMessageBox::critical(QApplication::activeWindow() ? QApplication::activeWindow()
                                                                   : this,
                                      u"ソラノワ"_s, message);
            },
            Qt::AutoConnection);
    });
    // The state is announced first. The calendar is then built on the opened data, and the buttons
    // read the new staff count last.
    showDataState(true);
    showCalendar();
    refreshButtons();
    return true;
}

// Later calls, such as after a data-folder change, only reload the existing panel. The first call
// swaps the placeholder at index 0 for the panel and schedules the placeholder's deletion.
void frmStart::showCalendar()
{
    if (m_calendar) {
        m_calendar->reload();
        return;
    }
    m_calendar = new CalendarPanel(m_ctx, m_ssTab1);
    m_calendar->setObjectName(u"CalendarPanel"_s);
    connect(m_calendar, &CalendarPanel::writeFailed, this,
            [this](const QString &message) { statusBar()->showMessage(message, 10000); });
    QWidget *placeholder = m_ssTab1->widget(0);
    m_ssTab1->removeTab(0);
    placeholder->deleteLater();
    m_ssTab1->insertTab(0, m_calendar, u"カレンダー"_s);
    m_ssTab1->setCurrentIndex(0);
}

void frmStart::openSettings()
{
    // One settings window at a time; a second click brings it to the front.
    if (m_settings) {
        m_settings->raise();
        m_settings->activateWindow();
        return;
    }
    // Kept in a QPointer, so the check above sees null once the window is destroyed.
    m_settings = frmDrvSet::open(m_ctx, this);
    // A changed data folder reruns the state display (without a box), the calendar and the
    // buttons.
    connect(m_settings, &frmDrvSet::dataFolderChanged, this, [this] {
        showDataState(false);
        showCalendar();
        refreshButtons();
    });
    connect(m_settings, &frmDrvSet::settingsStored, this,
            [this] { m_schoolName->setText(m_ctx.settings.SchoolName); });
}

// The window deletes itself on close; the QPointer then turns null and the next call builds a
// fresh one.
void frmStart::openProctoring()
{
    if (!m_proctoring) {
        auto *screen = new frmKantoku(m_ctx, this);
        screen->setAttribute(Qt::WA_DeleteOnClose);
        m_proctoring = screen;
    }
    m_proctoring->show();
    m_proctoring->raise();
    m_proctoring->activateWindow();
}

void frmStart::openStaffMaster()
{
    {
        // The inner block ends the modal editor's life before the data is reopened.
        frmPerson editor(m_ctx, this);
        editor.exec();
    }
    // The editor may have added the first staff member or moved records: reopen and recount.
    QString error;
    // A failed reopen is reported, but the state and buttons are still refreshed.
    if (!m_ctx.openData(&error))
        QMessageBox::critical(this, u"ソラノワ"_s, error);
    showDataState(false);
    refreshButtons();
}

void frmStart::applyPrintDefaults()
{
    m_ctx.print.applyDefaults();
}

QAction *frmStart::button(const QString &key) const
{
    const auto it = m_buttons.find(key);
    // nullptr for a key that is not in the toolbar table.
    return it == m_buttons.end() ? nullptr : it->second;
}

// A key is openable when it has a local opener, or when it is a linked area whose screen is
// registered. For example, jikan counts only once ScreenId::Board is registered.
bool frmStart::canOpen(const QString &key) const
{
    if (m_openers.count(key) > 0)
        return true;
    const auto linked = kLinkedAreas.find(key);
    return linked != kLinkedAreas.end() && ScreenLinks::instance().has(linked->second);
}

// With no staff, jikan, tokuhen and daily stay disabled even when built; code also needs a
// non-zero AdminMode. The tooltip depends only on whether the area is built, so a button disabled
// by role or staff count keeps its normal tooltip.
void frmStart::refreshButtons()
{
    const bool hasStaff = m_ctx.store.index().StaffCount > 0;
    for (const auto &[key, action] : m_buttons) {
        const bool built = canOpen(key);
        bool enabled = built;
        if (key == u"code"_s)
            enabled = enabled && m_ctx.AdminMode != 0;
        else if (key == u"jikan"_s || key == u"tokuhen"_s || key == u"daily"_s)
            enabled = enabled && hasStaff;
        action->setEnabled(enabled);
        // A greyed button of a work area that is not there yet must not look like a rule.
        action->setToolTip(built ? normalToolTip(key) : u"この機能はまだ使用できません。"_s);
    }
}

// Local openers take precedence over linked areas; a key in neither does nothing.
void frmStart::openWorkArea(const QString &key)
{
    const auto it = m_openers.find(key);
    if (it != m_openers.end()) {
        it->second();
        return;
    }
    const auto linked = kLinkedAreas.find(key);
    if (linked != kLinkedAreas.end())
        ScreenLinks::instance().open(linked->second, this);
}

bool frmStart::event(QEvent *event)
{
    // Re-checks the registered screens and the staff count every time the menu becomes the active
    // window.
    if (event->type() == QEvent::WindowActivate)
        refreshButtons();
    return QMainWindow::event(event);
}

void frmStart::closeEvent(QCloseEvent *event)
{
    // Closing the main menu ends the program, whatever work-area windows are open.
    event->accept();
    // The quit is queued so this close event finishes before the event loop ends.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace soranowa
