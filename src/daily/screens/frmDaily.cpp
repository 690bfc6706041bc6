/*
 * Shows the window for planning one date's daily changes. The calendar on the left picks the date.
 * The middle pane records absences. The right pane lists the absent teachers' lessons and the
 * proposed ways to take the selected one. Every action goes through a DailyPlanner that reload()
 * rebuilds for the shown date and the per-day limit. A successful edit is written at once by
 * save(), and a failed write reloads, so the screen never shows unsaved decisions. Table rows
 * index m_lessons and proposal rows index m_proposals; fillLessons and fillProposals refill both
 * together. provideDatedWeeks makes other views show dated weeks with these changes.
 */
#include "daily/screens/frmDaily.h"

#include "board/SchoolRecords.h"
#include "calendar/Calendar.h"
#include "core/AppContext.h"
#include "daily/DailyPrint.h"
#include "daily/DatedWeek.h"
#include "print/screens/PrintGrid.h"
#include "print/screens/PrintSeries.h"
#include "ui/screens/DataProtection.h"
#include "ui/screens/DatedWeekLink.h"
#include "ui/screens/UndoMenu.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextCharFormat>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// The origin recorded with every save made from this window.
const QString kOrigin = u"日課変更"_s;

// Used in the descriptions given to each save and shown in the status bar.
QString isoDate(const QDate &d)
{
    return d.toString(u"yyyy-MM-dd"_s);
}

} // namespace

frmDaily::frmDaily(AppContext &ctx, QWidget *parent) : QMainWindow(parent), m_ctx(ctx)
{
    setObjectName(u"frmDaily"_s);
    setWindowTitle(u"日課変更"_s);
    // The window is not deleted on close, so closing only hides it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildWidgets();
    buildMenus();
    // Undo/redo and turning data protection on or off change what may be shown or edited, so the
    // planner is rebuilt.
    connect(&m_ctx, &AppContext::historyMoved, this, [this] { reload(); });
    connect(&m_ctx, &AppContext::editEnabledChanged, this, [this] { reload(); });
    resize(1100, 680);
    QDate start = QDate::currentDate();
    showDate(start);
}

frmDaily::~frmDaily() = default;

void frmDaily::buildWidgets()
{
    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    m_calendar = new QCalendarWidget;
    m_calendar->setObjectName(u"calendar"_s);
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    m_calendar->setGridVisible(true);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_dayInfo = new QLabel;
    m_dayInfo->setObjectName(u"dayInfo"_s);
    m_dayInfo->setWordWrap(true);
    m_dayInfo->setMinimumHeight(60);
    m_dayInfo->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    leftLayout->addWidget(new QLabel(u"日付(&Y)"_s));
    // itemAt(0) is the label just added, so Alt+Y moves focus to the calendar.
    qobject_cast<QLabel *>(leftLayout->itemAt(0)->widget())->setBuddy(m_calendar);
    leftLayout->addWidget(m_calendar);
    leftLayout->addWidget(m_dayInfo, 1);

    auto *absenceBox = new QGroupBox(u"不在の先生"_s);
    auto *form = new QFormLayout(absenceBox);
    m_teacher = new QComboBox;
    m_teacher->setObjectName(u"teacher"_s);
    m_periods = new QLineEdit;
    m_periods->setObjectName(u"periods"_s);
    m_periods->setPlaceholderText(u"空欄で終日 (例: 1-4, 2,5)"_s);
    m_reason = new QComboBox;
    m_reason->setObjectName(u"reason"_s);
    m_reason->addItems(absenceReasons());
    m_note = new QLineEdit;
    m_note->setObjectName(u"note"_s);
    m_note->setPlaceholderText(u"その他の内容など"_s);
    m_add = new QPushButton(u"不在を登録(&A)"_s);
    m_add->setObjectName(u"addAbsence"_s);
    form->addRow(u"先生(&T)"_s, m_teacher);
    form->addRow(u"時限(&P)"_s, m_periods);
    form->addRow(u"理由(&R)"_s, m_reason);
    form->addRow(u"内容"_s, m_note);
    form->addRow(m_add);
    m_absences = new QListWidget;
    m_absences->setObjectName(u"absences"_s);
    m_absences->setMaximumHeight(90);
    m_removeAbsence = new QPushButton(u"不在を取消(&D)"_s);
    m_removeAbsence->setObjectName(u"removeAbsence"_s);
    form->addRow(m_absences);
    form->addRow(m_removeAbsence);
    m_limit = new QSpinBox;
    m_limit->setObjectName(u"limit"_s);
    m_limit->setRange(1, 8);
    // The limit starts at the planner's default and is passed into each new planner by reload.
    m_limit->setValue(DailyOptions().perDayLimit);
    m_limit->setSuffix(u" 時間"_s);
    form->addRow(u"1日の上限(&L)"_s, m_limit);

    m_lessonTable = new QTableWidget(0, 6);
    m_lessonTable->setObjectName(u"lessons"_s);
    m_lessonTable->setHorizontalHeaderLabels(
        {u"時限"_s, u"クラス"_s, u"科目"_s, u"先生"_s, u"理由"_s, u"変更"_s});
    m_lessonTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lessonTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lessonTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lessonTable->verticalHeader()->hide();
    m_lessonTable->horizontalHeader()->setStretchLastSection(true);
    // The filter lets Enter on the lesson table or the proposal list accept a proposal (see
    // eventFilter).
    m_lessonTable->installEventFilter(this);

    m_proposalList = new QListWidget;
    m_proposalList->setObjectName(u"proposals"_s);
    m_proposalList->installEventFilter(this);
    m_typed = new QLineEdit;
    m_typed->setObjectName(u"typedTeacher"_s);
    m_typed->setPlaceholderText(u"職員番号か名前"_s);
    m_typedButton = new QPushButton(u"この先生で補欠(&K)"_s);
    m_typedButton->setObjectName(u"typedCover"_s);
    m_release = new QPushButton(u"決定を取消(&U)"_s);
    m_release->setObjectName(u"release"_s);

    auto *lessonsLabel = new QLabel(u"授業(&J)  Enter: 第1候補で決定"_s);
    lessonsLabel->setBuddy(m_lessonTable);
    auto *proposalsLabel = new QLabel(u"候補(&O)  Enter・ダブルクリック: 決定"_s);
    proposalsLabel->setBuddy(m_proposalList);
    auto *typedRow = new QHBoxLayout;
    typedRow->addWidget(new QLabel(u"先生を指定:"_s));
    typedRow->addWidget(m_typed, 1);
    typedRow->addWidget(m_typedButton);
    typedRow->addWidget(m_release);

    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->addWidget(lessonsLabel);
    rightLayout->addWidget(m_lessonTable, 3);
    rightLayout->addWidget(proposalsLabel);
    rightLayout->addWidget(m_proposalList, 2);
    rightLayout->addLayout(typedRow);

    auto *middle = new QWidget;
    auto *middleLayout = new QVBoxLayout(middle);
    middleLayout->addWidget(absenceBox);
    middleLayout->addStretch();

    auto *splitter = new QSplitter;
    splitter->addWidget(left);
    splitter->addWidget(middle);
    splitter->addWidget(right);
    splitter->setStretchFactor(2, 1);
    setCentralWidget(splitter);
    // Creates the status bar now so later messages have somewhere to appear.
    statusBar();

    connect(m_calendar, &QCalendarWidget::selectionChanged, this,
            [this] { showDate(m_calendar->selectedDate()); });
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this,
            [this](int year, int month) { markHolidays(year, month); });
    connect(m_add, &QPushButton::clicked, this, [this] { addAbsence(); });
    connect(m_removeAbsence, &QPushButton::clicked, this, [this] { removeAbsence(); });
    connect(m_typedButton, &QPushButton::clicked, this, [this] { acceptTypedTeacher(); });
    connect(m_typed, &QLineEdit::returnPressed, this, [this] { acceptTypedTeacher(); });
    connect(m_release, &QPushButton::clicked, this, [this] { releaseChange(); });
    // Moving to another lesson row refills its proposals.
    connect(m_lessonTable, &QTableWidget::currentCellChanged, this, [this] { fillProposals(); });
    connect(m_proposalList, &QListWidget::itemActivated, this,
            [this] { acceptProposal(m_lessonTable->currentRow(), m_proposalList->currentRow()); });
    // The limit only takes effect through a new planner, hence a full reload.
    connect(m_limit, &QSpinBox::valueChanged, this, [this] { reload(); });
}

void frmDaily::buildMenus()
{
    auto *file = menuBar()->addMenu(u"ファイル(&F)"_s);
    new DataProtection(m_ctx, file, this);
    auto *edit = menuBar()->addMenu(u"編集(&E)"_s);
    new UndoMenu(m_ctx, edit, this, [this] { reload(); });
    auto *print = menuBar()->addMenu(u"印刷(&P)"_s);
    QAction *staff = print->addAction(u"授業変更連絡(&S)"_s);
    staff->setObjectName(u"printStaff"_s);
    staff->setShortcut(QKeySequence::Print);
    connect(staff, &QAction::triggered, this, [this] { printStaffNotice(); });
    QAction *classes = print->addAction(u"クラス別のお知らせ(&C)"_s);
    classes->setObjectName(u"printClasses"_s);
    connect(classes, &QAction::triggered, this, [this] { printClassNotices(); });
    QAction *counts = print->addAction(u"補欠回数一覧(&N)"_s);
    counts->setObjectName(u"printCounts"_s);
    connect(counts, &QAction::triggered, this, [this] { printCoverCounts(); });
    auto *window = menuBar()->addMenu(u"ウィンドウ(&W)"_s);
    QAction *close = window->addAction(u"閉じる(&X)"_s);
    close->setShortcut(QKeySequence::Close);
    connect(close, &QAction::triggered, this, &QWidget::close);
}

void frmDaily::markHolidays(int year, int month)
{
    const QDate first(year, month, 1);
    Calendar calendar(m_ctx.dataDir());
    // The window runs from a week before the 1st to 45 days after, which covers the
    // neighbouring-month days a month page can show. Dates that get no colour receive a default
    // format, which clears colours set earlier.
    for (QDate d = first.addDays(-7); d <= first.addDays(45); d = d.addDays(1)) {
        QTextCharFormat format;
        if (d.dayOfWeek() == 7 || !calendar.record(d).holiday.isEmpty())
            format.setForeground(Qt::red);
        else if (d.dayOfWeek() == 6)
            format.setForeground(Qt::blue);
        m_calendar->setDateTextFormat(d, format);
    }
}

bool frmDaily::showDate(const QDate &date)
{
    m_date = date;
    if (m_calendar->selectedDate() != date) {
        // Without the blocker, setSelectedDate would emit selectionChanged and call showDate
        // again.
        const QSignalBlocker block(m_calendar);
        m_calendar->setSelectedDate(date);
    }
    markHolidays(date.year(), date.month());
    reload();
    // True only when the planner exists and the date has no problem, that is, lessons are held.
    return m_planner && m_planner->dayProblem().isEmpty();
}

void frmDaily::reload()
{
    DailyOptions options;
    options.perDayLimit = m_limit->value();
    // A fresh planner each time drops any in-memory change that was not saved. A load error is
    // shown, but the screen is still filled from whatever loaded.
    m_planner = std::make_unique<DailyPlanner>(m_ctx, m_date, options);
    QString error;
    if (!m_planner->load(&error))
        showError(error);

    // Teachers, keeping the one chosen.
    const int chosen = m_teacher->currentData().toInt();
    m_teacher->clear();
    SchoolRecords &school = m_planner->school();
    // Records 1..100 are scanned, and only those with a positive Id become choices.
    for (int record = 1; record <= 100; ++record) {
        const int id = school.Id(record);
        if (id > 0)
            m_teacher->addItem(u"%1 %2"_s.arg(id).arg(school.Name(record)), id);
    }
    if (const int at = m_teacher->findData(chosen); at >= 0)
        m_teacher->setCurrentIndex(at);

    QStringList info{DailyPlanner::dateText(m_date)};
    const QString problem = m_planner->dayProblem();
    if (!problem.isEmpty())
        info << problem;
    else if (!m_planner->day().specialName.isEmpty())
        info << u"特編「%1」の %2 日目 (%3 時限)"_s.arg(m_planner->day().specialName)
                    .arg(m_planner->day().specialDay)
                    .arg(m_planner->day().periods);
    else
        info << u"%1 時限"_s.arg(m_planner->day().periods);
    Calendar calendar(m_ctx.dataDir());
    const MemoRec memo = calendar.record(m_date);
    if (!memo.memo.trimmed().isEmpty())
        info << u"メモ: "_s + memo.memo.trimmed();
    m_dayInfo->setText(info.join(u'\n'));
    for (const QString &w : m_planner->book().warnings)
        statusBar()->showMessage(w, 10000);

    // Decisions are data like any other: data protection and a folder open for reading keep
    // them as they are.
    const bool schoolDay = problem.isEmpty() && !m_ctx.readOnly() && m_ctx.editEnabled();
    if (problem.isEmpty() && !m_ctx.editEnabled())
        info << u"データ保護中です (ファイル → データ保護の解除)。"_s;
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_teacher, m_periods, m_reason, m_note, m_add,
                                          m_removeAbsence, m_typed, m_typedButton, m_release})
        w->setEnabled(schoolDay);
    fillAbsences();
    fillLessons();
}

void frmDaily::fillAbsences()
{
    m_absences->clear();
    for (const Absence &a : m_planner->book().absencesOn(m_date)) {
        auto *item = new QListWidgetItem(
            u"%1  %2  %3"_s.arg(m_planner->staffName(a.staffId), a.reasonText(), a.periodsText()));
        item->setData(Qt::UserRole, a.staffId);
        m_absences->addItem(item);
    }
}

void frmDaily::fillLessons()
{
    // The current row is kept, at least 0, so the selection survives the refill.
    const int row = std::max(0, m_lessonTable->currentRow());
    m_lessons = m_planner->affected();
    // The blocker stops currentCellChanged from refilling proposals once per row; fillProposals
    // runs once at the end instead.
    const QSignalBlocker block(m_lessonTable);
    m_lessonTable->setRowCount(int(m_lessons.size()));
    for (int r = 0; r < m_lessons.size(); ++r) {
        const AffectedLesson &l = m_lessons[r];
        QString change = u"未定"_s;
        if (l.handled()) {
            // l.change is an index into the book's changes list.
            const DailyChange &c = m_planner->book().changes[l.change];
            change = changeKindName(c.kind) + u' ' + m_planner->staffName(c.teacherId);
            if (c.kind == ChangeKind::Swap)
                change += u" (%1/%2 %3限)"_s.arg(c.otherDate.month())
                              .arg(c.otherDate.day())
                              .arg(c.otherPeriod);
        }
        QString teacher = l.absentName;
        if (l.group)
            teacher += u" 他(同時展開)"_s;
        const QStringList cells{
            QString::number(l.period), l.code, l.label, teacher, l.reason, change};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // Lessons still undecided get a light orange background.
            if (!l.handled())
                item->setBackground(QColor(255, 235, 205));
            m_lessonTable->setItem(r, c, item);
        }
    }
    m_lessonTable->resizeColumnsToContents();
    if (!m_lessons.isEmpty())
        m_lessonTable->setCurrentCell(std::min(row, int(m_lessons.size()) - 1), 0);
    fillProposals();
}

const AffectedLesson *frmDaily::currentLesson() const
{
    const int row = m_lessonTable->currentRow();
    return row >= 0 && row < m_lessons.size() ? &m_lessons[row] : nullptr;
}

void frmDaily::fillProposals()
{
    m_proposalList->clear();
    m_proposals.clear();
    const AffectedLesson *lesson = currentLesson();
    if (!lesson)
        return;
    if (lesson->handled()) {
        // A decided lesson shows one disabled line and leaves m_proposals empty, so acceptProposal
        // rejects any row.
        m_proposalList->addItem(u"(決定済み: 取り消すと候補が出ます)"_s);
        m_proposalList->item(0)->setFlags(Qt::NoItemFlags);
        return;
    }
    m_proposals = m_planner->proposals(*lesson);
    for (int i = 0; i < m_proposals.size(); ++i)
        m_proposalList->addItem(u"%1. %2"_s.arg(i + 1).arg(m_proposals[i].text()));
    if (m_proposals.isEmpty()) {
        // The placeholder is not in m_proposals, so row 0 fails the bounds check in
        // acceptProposal.
        m_proposalList->addItem(u"(候補がありません)"_s);
        m_proposalList->item(0)->setFlags(Qt::NoItemFlags);
    } else {
        m_proposalList->setCurrentRow(0);
    }
}

bool frmDaily::save(const QString &description)
{
    QString error;
    // On failure, reload rebuilds the planner from disk, discarding the change just made in
    // memory.
    if (!m_planner->save(description, kOrigin, &error)) {
        showError(u"書き込めませんでした。変更は保存されていません。\n"_s + error);
        reload();
        return false;
    }
    statusBar()->showMessage(description, 8000);
    return true;
}

void frmDaily::showError(const QString &message)
{
    QMessageBox::warning(this, u"日課変更"_s, message);
}

bool frmDaily::addAbsence()
{
    // Does nothing when editing is off (see reload).
    if (!m_add->isEnabled())
        return false;
    const int id = m_teacher->currentData().toInt();
    QString error;
    // A non-empty error means the period text could not be read, and nothing is changed.
    const QList<int> periods = DailyPlanner::parsePeriods(m_periods->text(), &error);
    if (!error.isEmpty()) {
        showError(error);
        return false;
    }
    int released = 0;
    // released receives how many changes already decided for this teacher were undone by the new
    // absence.
    const QString problem =
        m_planner->addAbsence(id, periods, m_reason->currentText(), m_note->text(), &released);
    if (!problem.isEmpty()) {
        showError(problem);
        return false;
    }
    // The absence is read back to describe it as it was stored, with its reason and periods text.
    const Absence *a = m_planner->book().absence(m_date, id);
    const QString what = u"日課変更: %1 %2 %3 %4"_s.arg(isoDate(m_date), m_planner->staffName(id),
                                                        a->reasonText(), a->periodsText());
    if (!save(what))
        return false;
    // This replaces save()'s status message with one that also gives the released count.
    if (released > 0)
        statusBar()->showMessage(
            what + u" (この先生に決まっていた変更 %1 件を取り消しました)"_s.arg(released), 10000);
    // The inputs are cleared only after a successful save, so a failed save leaves the input for
    // another try.
    m_periods->clear();
    m_note->clear();
    fillAbsences();
    fillLessons();
    return true;
}

bool frmDaily::removeAbsence()
{
    QListWidgetItem *item = m_absences->currentItem();
    if (!item)
        return false;
    const int id = item->data(Qt::UserRole).toInt();
    // clear returns how many records it removed. Zero means there is nothing to save.
    if (m_planner->book().clear(m_date, id) == 0)
        return false;
    if (!save(u"日課変更の消去: %1 %2"_s.arg(isoDate(m_date), m_planner->staffName(id))))
        return false;
    // A full reload rebuilds the planner from what was just written.
    reload();
    return true;
}

bool frmDaily::acceptProposal(int lessonRow, int proposalRow)
{
    if (!m_add->isEnabled())
        return false;
    if (lessonRow < 0 || lessonRow >= m_lessons.size() || proposalRow < 0 ||
        proposalRow >= m_proposals.size())
        return false;
    // Copies are taken because the call to fillLessons below replaces m_lessons and m_proposals.
    const AffectedLesson lesson = m_lessons[lessonRow];
    const Proposal proposal = m_proposals[proposalRow];
    if (const QString problem = m_planner->accept(lesson, proposal); !problem.isEmpty()) {
        showError(problem);
        return false;
    }
    if (!save(u"日課変更: %1 %2限 %3 %4 → %5"_s.arg(isoDate(m_date))
                  .arg(lesson.period)
                  .arg(lesson.code, lesson.label, proposal.text())))
        return false;
    fillLessons();
    // On to the next lesson still open.
    for (int r = 0; r < m_lessons.size(); ++r) {
        if (!m_lessons[r].handled()) {
            m_lessonTable->setCurrentCell(r, 0);
            break;
        }
    }
    return true;
}

bool frmDaily::acceptTypedTeacher()
{
    const QString typed = m_typed->text().trimmed();
    // A typed teacher only applies to a selected, undecided lesson.
    if (typed.isEmpty() || !currentLesson() || currentLesson()->handled())
        return false;
    bool isNumber = false;
    const int number = typed.toInt(&isNumber);
    // Only cover proposals are searched, so a typed teacher can only be made a cover. Text that
    // parses as a number matches the staff number exactly and is never compared with names. Other
    // text matches when a proposal's name, with full-width and ASCII spaces removed, contains the
    // typed text stripped the same way. The first match in proposal order is accepted.
    for (int i = 0; i < m_proposals.size(); ++i) {
        const Proposal &p = m_proposals[i];
        if (p.kind != ChangeKind::Cover)
            continue;
        const QString bare = QString(p.teacherName).remove(u'　').remove(u' ');
        if ((isNumber && p.teacherId == number) ||
            (!isNumber && bare.contains(QString(typed).remove(u'　').remove(u' ')))) {
            m_typed->clear();
            return acceptProposal(m_lessonTable->currentRow(), i);
        }
    }
    // Reached when no cover proposal matches, which is also the case when the typed teacher is
    // simply not among the candidates.
    showError(
        u"「%1」の先生はこの時間の補欠に入れません (不在、授業中、1日の上限、または職員にいません)。"_s
            .arg(typed));
    return false;
}

bool frmDaily::releaseChange()
{
    const AffectedLesson *lesson = currentLesson();
    if (!lesson || !lesson->handled())
        return false;
    // A copy is taken because release and the refill that follows can invalidate the pointer into
    // m_lessons.
    const AffectedLesson copy = *lesson;
    m_planner->release(copy);
    if (!save(u"日課変更の取消: %1 %2限 %3 %4"_s.arg(isoDate(m_date))
                  .arg(copy.period)
                  .arg(copy.code, copy.label)))
        return false;
    // No reload is needed: the planner already holds the change, and fillLessons asks it again.
    fillLessons();
    return true;
}

bool frmDaily::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter on the lesson table accepts the first proposal. The key is consumed even when
        // acceptProposal refuses.
        if (enter && watched == m_lessonTable) {
            acceptProposal(m_lessonTable->currentRow(), 0);
            return true;
        }
        if (enter && watched == m_proposalList) {
            acceptProposal(m_lessonTable->currentRow(), m_proposalList->currentRow());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmDaily::printStaffNotice()
{
    PrintJob job = staffNoticeJob(*m_planner);
    // The job is built once, and the callback hands printGrid that same content each time it asks.
    const PrintJob filled = job;
    printGrid(
        m_ctx, job, [&](PrintJob &j) { j = filled; }, this);
}

void frmDaily::printClassNotices()
{
    const QStringList classes = changedClasses(*m_planner);
    // No class changes on this date, so nothing is printed.
    if (classes.isEmpty()) {
        showError(u"この日に授業の変わるクラスはありません。"_s);
        return;
    }
    // One lambda serves as both callbacks of the series and builds the notice for class i.
    auto job = [&](int i, PrintJob &j) { j = classNoticeJob(*m_planner, classes[i]); };
    printGridSeries(m_ctx, int(classes.size()), job, job, this);
}

void frmDaily::printCoverCounts()
{
    SchoolRecords &school = m_planner->school();
    // Counts cover the school year of the shown date: 2027-01-15 counts from April 2026.
    PrintJob job = coverCountsJob(coverCounts(school, m_planner->book(), schoolYearOf(m_date)));
    const PrintJob filled = job;
    printGrid(
        m_ctx, job, [&](PrintJob &j) { j = filled; }, this);
}

void provideDatedWeeks()
{
    // Registers datedWeekForDisplay as the provider that other views use to get dated weeks.
    setDatedTimetableProvider(&datedWeekForDisplay);
}

} // namespace soranowa
