/*
 * Builds the calendar tab and drives one Calendar object through it. The year and month lists
 * choose which year file is opened (YearOpen) and which month is laid out (CalendarDisp), and each
 * grid cell is then painted from the Calendar's cell data. The m_choosing flag mutes the lists'
 * signals while code sets them, so a year change runs YearOpen and then CalendarDisp just once.
 * Memo editing runs through an event filter on the grid and memo box: focus-in fixes the day and
 * the text, each change while m_memoEditing is set is stored, and a refused memo is rolled back to
 * the last stored text. Problems go to a red label, and write failures also emit writeFailed.
 */
#include "calendar/screens/CalendarPanel.h"

#include "core/AppContext.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextCursor>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// The year list starts this many years before today's year, so today's year sits at index
// kYearsBefore; with today in 2025 the list runs 2016..2035.
constexpr int kYearsBefore = 9;
constexpr int kYearCount = 20;

const QColor kBlankBack(224, 224, 224);
const QColor kDayBack(255, 255, 240);
const QColor kDayText(0x0F, 0x0F, 0x0F);
const QColor kSaturdayBack(181, 218, 255);
const QColor kHolidayText(255, 0, 0);
const QColor kTodayBack(0, 0, 255);

// Paints the cell colours even on the current cell, which gets a frame instead of the
// selection colour, so that a selected Sunday still looks like a Sunday.
class DayDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Clears the selected and focus states so the base paint keeps the cell's own background, then
    // draws a 3-pixel frame inset by half the pen width so it stays inside the cell.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem plain(option);
        const bool selected = plain.state & QStyle::State_Selected;
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        QStyledItemDelegate::paint(painter, plain, index);
        if (!selected)
            return;
        // On today's dark blue a frame in the highlight colour would vanish.
        const QColor back = index.data(Qt::BackgroundRole).value<QBrush>().color();
        // A grey level below 128 means a dark background, which gets an orange frame; lighter
        // cells get the palette highlight.
        const QColor frame = qGray(back.rgb()) < 128 ? QColor(255, 165, 0)
                                                     : option.palette.color(QPalette::Highlight);
        // save/restore keep this pen and the empty brush from affecting later items.
        painter->save();
        QPen pen(frame, 3);
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option.rect).adjusted(1.5, 1.5, -1.5, -1.5));
        painter->restore();
    }
};

} // namespace

CalendarPanel::CalendarPanel(AppContext &ctx, QWidget *parent)
    : CalendarPanel(ctx, QDate::currentDate(), parent)
{
}

// The Calendar is built from the data folder and the fixed today before any widget exists.
CalendarPanel::CalendarPanel(AppContext &ctx, const QDate &today, QWidget *parent)
    : QWidget(parent), m_ctx(ctx), m_calendar(ctx.dataDir(), today)
{
    // Widgets must exist before the lists are filled below.
    buildWidgets();
    m_firstYear = today.year() - kYearsBefore;
    // While m_choosing is set, the filling and index changes below run no handler, so nothing
    // opens before m_firstYear and both indices are set; the two explicit calls at the end do the
    // first load.
    m_choosing = true;
    for (int i = 0; i < kYearCount; ++i)
        m_yearList->addItem(Calendar::yearLabel(m_firstYear + i));
    for (int month = 1; month <= 12; ++month)
        m_monthList->addItem(Calendar::monthLabel(month));
    m_yearList->setCurrentIndex(kYearsBefore);
    m_monthList->setCurrentIndex(today.month() - 1);
    m_choosing = false;
    // A memo taken back in the history shows as it is again.
    connect(&m_ctx, &AppContext::historyMoved, this, &CalendarPanel::reload);

    // The year is opened before the month is laid out, since CalendarDisp works on the open year.
    YearOpen();
    CalendarDisp();
}

void CalendarPanel::buildWidgets()
{
    m_yearList = new QComboBox(this);
    m_yearList->setObjectName(u"Combo1"_s);
    m_monthList = new QComboBox(this);
    m_monthList->setObjectName(u"Combo2"_s);

    m_grid = new QTableWidget(Calendar::kRows, Calendar::kColumns, this);
    m_grid->setObjectName(u"Grid1"_s);
    QStringList headings;
    for (int column = 0; column < Calendar::kColumns; ++column)
        headings << Calendar::weekdayHeading(column);
    m_grid->setHorizontalHeaderLabels(headings);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionsClickable(false);
    // Cells are not edited in place; their text comes from the Calendar, and memos are typed in
    // the separate box.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With tab navigation off, Tab leaves the grid instead of moving between cells.
    m_grid->setTabKeyNavigation(false);
    m_grid->setItemDelegate(new DayDelegate(m_grid));
    const int rowHeight = 2 * m_grid->fontMetrics().height();
    // Weeks are at least two lines high and share out any height the tab gives them.
    m_grid->verticalHeader()->setMinimumSectionSize(rowHeight);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Minimum height is the header, every row at its two-line minimum, and the frame on both
    // sides.
    m_grid->setMinimumHeight(m_grid->horizontalHeader()->sizeHint().height() +
                             Calendar::kRows * rowHeight + 2 * m_grid->frameWidth());
    // Each column gets room for six "w" characters.
    m_grid->setMinimumWidth(Calendar::kColumns * m_grid->fontMetrics().horizontalAdvance(u"w"_s) *
                            6);
    // Every item is created once here; paintCell only updates them, so m_grid->item() returns an
    // item for any cell in range.
    for (int row = 0; row < Calendar::kRows; ++row) {
        for (int column = 0; column < Calendar::kColumns; ++column) {
            auto *item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            m_grid->setItem(row, column, item);
        }
    }

    m_caption = new QLabel(this);
    m_caption->setObjectName(u"Label2"_s);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(u"Text1"_s);
    m_memo->setTabChangesFocus(true);
    m_message = new QLabel(this);
    m_message->setObjectName(u"lblMessage"_s);
    m_message->setWordWrap(true);
    m_message->setStyleSheet(u"color: red;"_s);
    // The message label stays hidden until showProblem gets a non-empty text.
    m_message->hide();

    auto *lists = new QHBoxLayout;
    lists->addWidget(m_yearList);
    lists->addWidget(m_monthList);
    lists->addStretch();

    auto *memoColumn = new QVBoxLayout;
    memoColumn->addWidget(m_caption);
    memoColumn->addWidget(m_memo, 1);

    auto *body = new QHBoxLayout;
    body->addWidget(m_grid, 3);
    body->addLayout(memoColumn, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(body, 1);
    layout->addWidget(m_message);

    // A new year reopens its file and then redraws; a month change below only redraws the month of
    // the already open year.
    connect(m_yearList, &QComboBox::currentIndexChanged, this, [this] {
        if (m_choosing)
            return;
        YearOpen();
        CalendarDisp();
    });
    connect(m_monthList, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_choosing)
            CalendarDisp();
    });
    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { currentCellChanged(row, column); });
    // A press on the grid ends memo editing, so text that is loaded into the box for another day
    // is not stored as typing.
    connect(m_grid, &QTableWidget::cellPressed, this, [this] { m_memoEditing = false; });
    // Stores on every change while the box is being edited; text set from code runs while
    // m_memoEditing is false and is not stored.
    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] {
        if (m_memoEditing)
            MemoSave();
    });
    // Both filters feed eventFilter, which routes focus and key events to the memo and grid
    // handlers.
    m_grid->installEventFilter(this);
    m_memo->installEventFilter(this);
}

// Runs on historyMoved: the data folder is taken again from the context, then the year is reopened
// and the month redrawn.
void CalendarPanel::reload()
{
    m_calendar.setDataDir(m_ctx.dataDir());
    YearOpen();
    CalendarDisp();
}

// Out of range leaves everything unchanged; with m_firstYear 2016, year 2036 gives index 20, which
// is not below kYearCount, so false. The changes are worked out before the lists are set, because
// the handlers are muted and only what changed is reloaded here.
bool CalendarPanel::showMonth(int year, int month)
{
    const int index = year - m_firstYear;
    if (index < 0 || index >= kYearCount || month < 1 || month > 12)
        return false;
    const bool yearChanges = index != m_yearList->currentIndex();
    const bool monthChanges = month - 1 != m_monthList->currentIndex();
    m_choosing = true;
    m_yearList->setCurrentIndex(index);
    m_monthList->setCurrentIndex(month - 1);
    m_choosing = false;
    if (yearChanges)
        YearOpen();
    if (yearChanges || monthChanges)
        CalendarDisp();
    return true;
}

QDate CalendarPanel::selectedDate() const
{
    return cellDate(m_grid->currentRow(), m_grid->currentColumn());
}

// Bounds are checked because currentRow/currentColumn return -1 when no cell is current.
QDate CalendarPanel::cellDate(int row, int column) const
{
    if (row < 0 || row >= Calendar::kRows || column < 0 || column >= Calendar::kColumns)
        return {};
    return m_calendar.cell(row, column).date;
}

// The year is list index plus m_firstYear; a failed open is shown as a write failure.
void CalendarPanel::YearOpen()
{
    QString error;
    if (!m_calendar.YearOpen(m_firstYear + m_yearList->currentIndex(), &error))
        showProblem(error, true);
}

// m_calendarReady stays false until the grid is fully repainted, so currentCellChanged does
// nothing in between; updates are off so the cells are not redrawn one by one.
void CalendarPanel::CalendarDisp()
{
    m_calendarReady = false;
    m_grid->setUpdatesEnabled(false);
    QString error;
    if (!m_calendar.CalendarDisp(m_monthList->currentIndex() + 1, &error))
        showProblem(error, true);
    for (int row = 0; row < Calendar::kRows; ++row) {
        for (int column = 0; column < Calendar::kColumns; ++column)
            paintCell(row, column);
    }
    // The last row is hidden when the month needs fewer rows than the grid has.
    m_grid->setRowHidden(Calendar::kRows - 1, m_calendar.rowCount() < Calendar::kRows);

    int row = 0;
    int column = 0;
    // The selected day stays selected when it lies in the shown grid; otherwise the first of the
    // month becomes current.
    if (!m_calendar.findCell(m_calendar.selectedDate(), &row, &column))
        m_calendar.findCell(QDate(m_calendar.year(), m_calendar.month(), 1), &row, &column);
    m_memoEditing = false;
    {
        // Blocking stops setCurrentCell from calling currentCellChanged early; it is called once
        // by hand below, after m_calendarReady is set.
        const QSignalBlocker blocker(m_grid);
        m_grid->setCurrentCell(row, column);
    }
    m_grid->setUpdatesEnabled(true);
    m_grid->setFocus();
    m_calendarReady = true;
    // The current cell may sit where it was in the last month, so refresh by hand.
    currentCellChanged(row, column);
}

void CalendarPanel::paintCell(int row, int column)
{
    const CalendarCell &cell = m_calendar.cell(row, column);
    QTableWidgetItem *item = m_grid->item(row, column);
    QColor back = kBlankBack;
    QColor text = Qt::black;
    switch (cell.look) {
    // Blank and adjacent-month cells keep the grey background and black text.
    case CellLook::Blank:
    case CellLook::Adjacent:
        break;
    case CellLook::AdjacentHoliday:
        text = kHolidayText;
        break;
    case CellLook::Weekday:
        back = kDayBack;
        text = kDayText;
        break;
    case CellLook::Saturday:
        back = kSaturdayBack;
        text = kDayText;
        break;
    case CellLook::Holiday:
        // Holidays take the tooltip background colour of the current palette.
        back = QToolTip::palette().color(QPalette::ToolTipBase);
        text = kHolidayText;
        break;
    case CellLook::Today:
        back = kTodayBack;
        text = Qt::white;
        break;
    }
    // A cell without a day cannot be chosen, so no memo is typed for it.
    item->setFlags(cell.date.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                       : Qt::NoItemFlags);
    item->setText(cell.text);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    item->setBackground(back);
    item->setForeground(text);
    // The tooltip shows the holiday name and the memo on separate lines, and is empty when the day
    // has neither.
    QStringList tip;
    if (!cell.holiday.isEmpty())
        tip << cell.holiday;
    if (!cell.memo.isEmpty())
        tip << cell.memo;
    item->setToolTip(tip.join(u'\n'));
}

// m_memoEditing is cleared first so that the setPlainText below is not stored as an edit of the
// new day.
void CalendarPanel::currentCellChanged(int row, int column)
{
    m_memoEditing = false;
    const QDate date = cellDate(row, column);
    if (!m_calendarReady)
        return;
    // A refused memo's hint belongs to its day; a write failure stays until it is mended.
    if (m_memoHint)
        showProblem({}, false);
    if (date.isValid())
        m_calendar.select(date);
    // Cells without a date show an empty, read-only box.
    m_memo->setPlainText(date.isValid() ? m_calendar.cell(row, column).memo : QString());
    // A copy that opened the folder for reading only writes no memo either.
    m_memo->setReadOnly(!date.isValid() || m_ctx.readOnly());
    m_caption->setText(m_calendar.caption(row, column));
}

// The text is checked by memoProblem before storing. A refused text is replaced by the last stored
// one with signals blocked, so textChanged does not call MemoSave again, and the cursor moves back
// by the number of added characters: stored 10 characters, typed text 13 with the cursor at 12,
// excess 3, cursor 9, clamped to 0..10. A refused shorter text gives a negative excess, which
// counts as 0.
void CalendarPanel::MemoSave()
{
    const QString text = m_memo->toPlainText();
    const QString problem = memoProblem(text);
    if (!problem.isEmpty()) {
        // Take the typing back rather than store a cut or garbled memo.
        const int excess = static_cast<int>(text.size() - m_acceptedMemo.size());
        const int position = m_memo->textCursor().position();
        {
            const QSignalBlocker blocker(m_memo);
            m_memo->setPlainText(m_acceptedMemo);
        }
        QTextCursor cursor = m_memo->textCursor();
        cursor.setPosition(
            std::clamp(position - std::max(excess, 0), 0, static_cast<int>(m_acceptedMemo.size())));
        m_memo->setTextCursor(cursor);
        QApplication::beep();
        showProblem(problem, false);
        return;
    }
    QString error;
    // The memo goes to m_memoDay, fixed at focus-in, not to whatever cell is current now.
    if (!m_calendar.MemoSave(m_memoDay, text, &error)) {
        showProblem(error, true);
        return;
    }
    // m_acceptedMemo moves on only after a successful store, so a later rollback returns to stored
    // text.
    m_acceptedMemo = text;
    int row = 0;
    int column = 0;
    // The day's cell is repainted so its tooltip shows the new memo; a day outside the shown grid
    // is skipped.
    if (m_calendar.findCell(m_memoDay, &row, &column))
        paintCell(row, column);
    showProblem({}, false);
}

// Fixes the day being edited and both the focus-in text and the rollback text to what the box now
// holds.
void CalendarPanel::memoFocusIn()
{
    m_memoEditing = true;
    m_memoDay = selectedDate();
    m_memoAtFocus = m_memo->toPlainText();
    m_acceptedMemo = m_memoAtFocus;
}

// On leaving, the memo is stored once more if it differs from its focus-in text and a day was
// fixed.
void CalendarPanel::memoFocusOut()
{
    if (m_memo->toPlainText() != m_memoAtFocus && m_memoDay.isValid())
        MemoSave();
}

// Escape, or Enter when the text already ends in a newline, returns to the grid and swallows the
// key, so a second Enter does not add another line.
bool CalendarPanel::memoKey(int key)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (key == Qt::Key_Escape || (enter && m_memo->toPlainText().endsWith(u'\n'))) {
        m_grid->setFocus();
        return true;
    }
    return false;
}

// Enter goes to the memo box. Delete clears the selected day's memo: editing is switched off so
// the setPlainText is not stored through textChanged, and MemoSave is called once for the fixed
// day. The key is swallowed even on a cell without a date.
bool CalendarPanel::gridKey(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        m_memo->setFocus();
        return true;
    }
    if (key == Qt::Key_Delete) {
        m_memoEditing = false;
        m_memoDay = selectedDate();
        if (!m_memoDay.isValid())
            return true;
        m_memo->setPlainText(QString());
        MemoSave();
        return true;
    }
    return false;
}

// Key handlers return true to swallow the key; focus events are only observed and still reach the
// widgets.
bool CalendarPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_memo) {
        if (event->type() == QEvent::FocusIn)
            memoFocusIn();
        else if (event->type() == QEvent::FocusOut)
            memoFocusOut();
        else if (event->type() == QEvent::KeyPress)
            return memoKey(static_cast<QKeyEvent *>(event)->key());
    } else if (watched == m_grid && event->type() == QEvent::KeyPress) {
        return gridKey(static_cast<QKeyEvent *>(event)->key());
    }
    return QWidget::eventFilter(watched, event);
}

// changed is taken before the label is replaced. m_memoHint marks a hint about the memo, which
// currentCellChanged clears. writeFailed is emitted only for a new, non-empty write failure, so
// the same failure repeated emits once.
void CalendarPanel::showProblem(const QString &message, bool writeFailure)
{
    const bool changed = message != m_message->text();
    m_memoHint = !writeFailure && !message.isEmpty();
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
    if (writeFailure && changed && !message.isEmpty())
        emit writeFailed(message);
}

} // namespace soranowa
