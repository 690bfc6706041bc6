/*
 * Builds the automatic timetable screen and runs the maker's chosen step on a worker thread, while
 * the widgets are changed on the screen's own thread. The nested Progress and Answers classes are
 * the maker's sinks. Each of their callbacks either runs at once when it is already on the
 * screen's thread, or is queued to that thread. Answers also blocks the worker until the message
 * box has been answered. chooseStep picks the step, execute reads the widgets into the maker's
 * options and starts a QThread, and runDone cleans up that thread and shows the outcome. Closing
 * or destroying the screen during a run first asks the maker to stop.
 */
#include "maker/screens/frmAuto.h"

#include "board/LessonCodes.h"
#include "core/AppContext.h"
#include "maker/MakerInteraction.h"
#include "maker/MakerProgress.h"
#include "maker/MakerTexts.h"
#include "ui/screens/BlockOtherWindows.h"
#include "ui/screens/ScreenLinks.h"
#include "ui/screens/SheetGrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QTableWidget>
#include <QThread>
#include <QToolBar>
#include <QVBoxLayout>

#include <chrono>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

// What the maker shows, handed to the screen's thread. The count of lessons in the
// timetable is taken on the maker's own thread (it reads the maker's files), at most a few
// times a second.
class frmAuto::Progress : public MakerProgress
{
public:
    // The clock starts here, so the first count made from the worker waits at least 100 or 250
    // milliseconds after the sink is built.
    explicit Progress(frmAuto &screen) : m_screen(screen) { m_clock.start(); }

    void stepMessage(const QString &text) override
    {
        post([text](frmAuto &s) { s.m_label6->setText(text); });
    }
    void attemptChanged(int attempt) override
    {
        post([attempt](frmAuto &s) { s.m_label1->setText(QString::number(attempt)); });
    }
    void statusChanged(const QString &text) override
    {
        post([text](frmAuto &s) { s.m_label2->setText(text); });
    }
    void listCleared() override
    {
        post([](frmAuto &s) { s.m_list1->clear(); });
    }
    void listAdded(const QString &line) override
    {
        post([line](frmAuto &s) {
            s.m_list1->addItem(line);
            s.m_list1->scrollToBottom();
        });
    }
    void groupFailuresCleared() override
    {
        post([](frmAuto &s) {
            // Only the count columns (2g-1, that is 1, 3 and 5) of the 26 letter rows are cleared.
            // The label columns 0, 2 and 4 written by setupGrid1 stay.
            for (int g = 1; g <= 3; ++g) {
                for (int r = 1; r <= 26; ++r)
                    s.m_grid1->setTextMatrix(r, 2 * g - 1, QString());
            }
        });
    }
    void groupFailureCounted(int letter, int grade, int count) override
    {
        // The capture by value keeps letter, grade and count alive in the queued call after this
        // function has returned.
        post([=](frmAuto &s) { s.showGroupFailure(letter, grade, count); });
    }
    void failuresChanged(const QList<FailureRow> &rows) override
    {
        post([rows](frmAuto &s) { s.showFailures(rows); });
    }
    // The bar follows the lessons as they are placed.
    void timetableChanged() override { countWhenDue(100); }
    void qualityChanged(const QualityFigures &before, const QualityFigures &best, int keptBefore,
                        int keptBest, int placed) override
    {
        post([=](frmAuto &s) { s.showQuality(before, best, keptBefore, keptBest, placed); });
    }

private:
    // When called from the worker, this queues `apply` to the screen's event loop and then lets
    // countWhenDue refresh the bar if 250 ms have passed. So any message from the worker may also
    // update the lesson count.
    template <typename F> void post(F &&apply)
    {
        frmAuto *screen = &m_screen;
        // On the screen's own thread the change is made at once, so it keeps its order with the
        // code around it and nothing is queued.
        if (QThread::currentThread() == screen->thread()) {
            apply(*screen);
            return;
        }
        // The screen is the context object of the queued call, so the lambda runs on the screen's
        // thread. Qt drops it if the screen no longer exists.
        QMetaObject::invokeMethod(
            screen, [screen, apply = std::forward<F>(apply)] { apply(*screen); },
            Qt::QueuedConnection);
        countWhenDue(250);
    }

    // Counts the lessons in the timetable and shows them, at most every `ms` milliseconds.
    // Only the thread that runs the maker may read its files, so nothing is counted on the
    // screen's thread here: it counts after each run itself.
    void countWhenDue(qint64 ms)
    {
        frmAuto *screen = &m_screen;
        // Nothing is counted on the screen's thread, without a maker, or before `ms` has passed.
        // For example, a timetableChanged call 80 ms after the last count does nothing; one at 120
        // ms counts and restarts the clock.
        if (QThread::currentThread() == screen->thread() || !m_screen.m_maker ||
            m_clock.elapsed() < ms)
            return;
        m_clock.restart();
        // The summary is built here on the worker and copied into the queued lambda, so the
        // screen's thread never reads the maker's files during a run.
        const MakerSummary summary = summarizeTimetable(m_screen.m_maker->work().school(),
                                                        m_screen.m_maker->work().timetable());
        QMetaObject::invokeMethod(
            screen, [screen, summary] { screen->showSummary(summary); }, Qt::QueuedConnection);
    }

    frmAuto &m_screen;
    QElapsedTimer m_clock;
};

// The maker's questions as message boxes on the screen's thread; the maker waits for the
// answer.
class frmAuto::Answers : public MakerInteraction
{
public:
    explicit Answers(frmAuto &screen) : m_screen(screen) {}

    // This returns true only when Ok was pressed. inform below ignores the result.
    bool confirm(const Question &question) override { return ask(question, true); }
    void inform(const Question &message) override { ask(message, false); }

private:
    // Builds a modal box. It falls back to the application's display name when the question has no
    // title, and maps Exclamation to the Warning icon.
    static bool show(QWidget *parent, const Question &q, bool okCancel)
    {
        QMessageBox box(parent);
        box.setWindowTitle(q.title.isEmpty() ? QApplication::applicationDisplayName() : q.title);
        box.setText(q.text);
        switch (q.icon) {
        case Question::Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Question::Icon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case Question::Icon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case Question::Icon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        }
        if (okCancel) {
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            // okIsDefault decides which button Enter presses, so a question marked as risky can
            // default to Cancel.
            box.setDefaultButton(q.okIsDefault ? QMessageBox::Ok : QMessageBox::Cancel);
        } else {
            box.setStandardButtons(QMessageBox::Ok);
        }
        // Any result other than Ok, including Cancel, gives false.
        return box.exec() == QMessageBox::Ok;
    }

    bool ask(const Question &q, bool okCancel)
    {
        // On the screen's thread the box is shown directly. Waiting on the semaphore here would
        // block the very event loop that has to show the box.
        if (QThread::currentThread() == m_screen.thread())
            return show(&m_screen, q, okCancel);
        // The worker waits for the answer, but gives up (Cancel) when the screen is being
        // destroyed, which waits for the worker in turn.
        struct Pending
        {
            QSemaphore answered;
            bool ok = false;
        };
        // Shared ownership lets the queued lambda still write into live state after the worker has
        // returned early because the screen is being destroyed.
        auto pending = std::make_shared<Pending>();
        QMetaObject::invokeMethod(
            &m_screen,
            [pending, q, okCancel, screen = &m_screen] {
                pending->ok = show(screen, q, okCancel);
                pending->answered.release();
            },
            Qt::QueuedConnection);
        // This polls every 100 ms. The destructor sets m_destroying before it waits for the
        // worker, so a worker stuck here returns false (Cancel) within about 100 ms instead of
        // waiting forever on a screen thread that is itself blocked.
        while (!pending->answered.tryAcquire(1, 100)) {
            if (m_screen.m_destroying.load())
                return false;
        }
        return pending->ok;
    }

    frmAuto &m_screen;
};

// The sinks are created before the Maker, which takes them. buildUi runs before the rule titles
// are set, because m_quality must exist by then.
frmAuto::frmAuto(AppContext &ctx, QWidget *parent) : QWidget(parent, Qt::Window), m_ctx(ctx)
{
    setWindowTitle(u"時間割自動作成"_s);
    m_answers = std::make_unique<Answers>(*this);
    m_progressSink = std::make_unique<Progress>(*this);
    buildUi();
    // m_answers and m_progressSink are declared before m_maker, so the maker is destroyed first,
    // while the objects it was given still exist.
    m_maker = std::make_unique<Maker>(m_ctx, *m_answers, m_progressSink.get());
    // The desktop program draws from the clock.
    m_maker->setRandom(MakerRandom(QRandomGenerator::system()->generate64()));
    // The rules' titles name the limits of the settings file, which the maker has read.
    for (int rule = 0; rule <= QualityFigures::RuleCount; ++rule) {
        const QString title =
            rule < QualityFigures::RuleCount
                ? QualityFigures::ruleTitle(rule, m_maker->options().qualityLimits)
                : u"元の配置に残った授業"_s;
        m_quality->setVerticalHeaderItem(rule, new QTableWidgetItem(title));
    }
    // No worker exists yet, so the count may be taken on the screen's thread.
    showSummary(summarizeTimetable(m_maker->work().school(), m_maker->work().timetable()));
    move(0, 0);
}

frmAuto::~frmAuto()
{
    // This is set before the worker is stopped and joined, so a worker waiting in Answers::ask
    // gives up instead of deadlocking.
    m_destroying = true;
    if (m_worker) {
        m_maker->requestStop();
        // Waits with no timeout. The step ends only where it checks the stop flag.
        m_worker->wait();
        delete m_worker;
    }
}

// Looks up an action by the object name given in buildUi. It returns nullptr for an unknown key.
QAction *frmAuto::action(const QString &key) const
{
    for (QAction *a : m_toolbar->actions()) {
        if (a->objectName() == key)
            return a;
    }
    return nullptr;
}

void frmAuto::buildUi()
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(u"Toolbar1"_s);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The object name is the key that action() and setRunning look for. An empty tip falls back to
    // the caption.
    const auto add = [this](const QString &key, const QString &caption, const QString &tip) {
        QAction *a = m_toolbar->addAction(caption);
        a->setObjectName(key);
        a->setToolTip(tip.isEmpty() ? caption : tip);
        return a;
    };
    QAction *koushi = add(u"koushi"_s, u"講師と固定コマ"_s, u"時間講師の時間割を作成"_s);
    QAction *conti = add(u"conti"_s, u"連続コマ"_s, u"2時間連続のコマを埋めます"_s);
    QAction *douji = add(u"douji"_s, u"同時展開"_s, u"同時展開授業のコマを埋めます"_s);
    QAction *tandoku = add(u"tandoku"_s, u"単独コマ"_s, u"単独授業のコマを埋めます"_s);
    QAction *finish = add(u"finish"_s, u"仕上げ"_s, u"残りのコマを全て入れて時間割を仕上げます"_s);
    connect(finish, &QAction::triggered, this, [this] { chooseStep(Maker::kCompletionStep); });
    m_toolbar->addSeparator();
    QAction *exe = add(u"exe"_s, u"実行"_s, {});
    QAction *stop = add(u"stop"_s, u"中止"_s, {});
    QAction *end = add(u"end"_s, u"終了"_s, {});
    connect(koushi, &QAction::triggered, this, [this] { chooseStep(1); });
    connect(conti, &QAction::triggered, this, [this] { chooseStep(2); });
    connect(douji, &QAction::triggered, this, [this] { chooseStep(3); });
    connect(tandoku, &QAction::triggered, this, [this] { chooseStep(4); });
    connect(exe, &QAction::triggered, this, [this] { execute(); });
    connect(stop, &QAction::triggered, this, [this] { requestStop(); });
    connect(end, &QAction::triggered, this, [this] { close(); });

    // The tool-tip colours make the message label stand out from the other labels.
    m_label6 = new QLabel(u"メッセージ"_s, this);
    m_label6->setObjectName(u"Label6"_s);
    m_label6->setAutoFillBackground(true);
    QPalette tip = m_label6->palette();
    tip.setColor(QPalette::Window, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::WindowText, tip.color(QPalette::ToolTipText));
    m_label6->setPalette(tip);
    m_label6->setFrameShape(QFrame::Panel);
    m_label6->setMargin(4);
    m_label2 = new QLabel(MakerTexts::Notice(), this);
    m_label2->setObjectName(u"Label2"_s);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"progress"_s);
    m_placed = new QLabel(this);
    auto *progressRow = new QHBoxLayout;
    progressRow->addWidget(m_progress, 1);
    progressRow->addWidget(m_placed);

    m_list1 = new QListWidget(this);
    m_list1->setObjectName(u"List1"_s);
    m_list1->setMinimumWidth(220);
    m_list1->setMaximumWidth(280);

    // Frame4: the group step's options and failure counts.
    m_frame4 = new QGroupBox(u"同時展開条件設定"_s, this);
    m_frame4->setObjectName(u"Frame4"_s);
    auto *options = new QVBoxLayout;
    // Adds one checked box per caption. readOptions copies them back by index.
    for (const QString &caption : MakerOptions::doujiCaptions()) {
        auto *box = new QCheckBox(caption, m_frame4);
        box->setChecked(true);
        m_doujiBoxes << box;
        options->addWidget(box);
    }
    m_combo1 = new QComboBox(m_frame4);
    m_combo1->setObjectName(u"Combo1"_s);
    // The items are 1 to 5. Index 2 shows "3", and readOptions adds 1 to the index, so the default
    // sameDayLimit is 3.
    for (int i = 1; i <= 5; ++i)
        m_combo1->addItem(QString::number(i));
    m_combo1->setCurrentIndex(2);
    auto *sameDay = new QHBoxLayout;
    sameDay->addWidget(m_combo1);
    sameDay->addWidget(new QLabel(u"単位以下の科目は、同一日に入れない"_s, m_frame4), 1);
    options->addLayout(sameDay);
    options->addStretch(1);
    m_grid1 = new SheetGrid(m_frame4);
    m_grid1->setObjectName(u"Grid1"_s);
    setupGrid1();
    auto *failures = new QVBoxLayout;
    failures->addWidget(new QLabel(u"入らなかったコマ"_s, m_frame4));
    failures->addWidget(m_grid1, 1);
    auto *frame4Layout = new QHBoxLayout(m_frame4);
    frame4Layout->addLayout(options);
    frame4Layout->addLayout(failures, 1);

    // Frame1: the single step's stop rule and failure list.
    m_frame1 = new QGroupBox(this);
    m_frame1->setObjectName(u"Frame1"_s);
    m_label1 = new QLabel(m_frame1);
    m_label1->setObjectName(u"Label1"_s);
    m_combo2 = new QComboBox(m_frame1);
    m_combo2->setObjectName(u"Combo2"_s);
    // The items are 0 to 5, so the index equals the number shown and is used as acceptUnplaced
    // directly.
    for (int i = 0; i <= 5; ++i)
        m_combo2->addItem(QString::number(i));
    m_combo2->setCurrentIndex(0);
    auto *accept = new QHBoxLayout;
    accept->addWidget(new QLabel(u"コマ入れが自動的に出来なかったものが"_s, m_frame1));
    accept->addWidget(m_combo2);
    accept->addWidget(new QLabel(u"コマ以内なら終了する"_s, m_frame1));
    accept->addStretch(1);
    accept->addWidget(new QLabel(u"試行:"_s, m_frame1));
    accept->addWidget(m_label1);
    m_sheet = new SheetGrid(m_frame1);
    m_sheet->setObjectName(u"Sheet"_s);
    setupSheet();
    auto *frame1Layout = new QVBoxLayout(m_frame1);
    frame1Layout->addLayout(accept);
    frame1Layout->addWidget(m_sheet, 1);
    connect(m_sheet, &SheetGrid::doubleClicked, this, &frmAuto::openFailure);

    // Frame5: the finishing stage's optimisation.
    m_frame5 = new QGroupBox(u"時間割の改善"_s, this);
    m_frame5->setObjectName(u"Frame5"_s);
    m_optimize = new QDoubleSpinBox(m_frame5);
    m_optimize->setObjectName(u"OptimizeSeconds"_s);
    // 0 shows the special "しない" text. Values go up to an hour in steps of one second, with one
    // decimal.
    m_optimize->setRange(0, 3600);
    m_optimize->setDecimals(1);
    m_optimize->setSingleStep(1);
    m_optimize->setValue(2);
    m_optimize->setSuffix(u" 秒"_s);
    m_optimize->setSpecialValueText(u"しない"_s);
    m_optimize->setToolTip(
        u"時間割ができたあと、規則を守ったまま品質の数値を減らす時間です。0 で改善しません。"_s);
    auto *optimizeLabel = new QLabel(u"改善する時間(&O):"_s, m_frame5);
    optimizeLabel->setBuddy(m_optimize);
    auto *optimizeRow = new QHBoxLayout;
    optimizeRow->addWidget(optimizeLabel);
    optimizeRow->addWidget(m_optimize);
    optimizeRow->addStretch(1);
    // There is one row per quality rule plus a last row for lessons kept from the earlier
    // placement.
    m_quality = new QTableWidget(QualityFigures::RuleCount + 1, 2, m_frame5);
    m_quality->setObjectName(u"QualityTable"_s);
    m_quality->setHorizontalHeaderLabels({u"改善前"_s, u"改善後"_s});
    m_quality->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_quality->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_quality->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_quality->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_quality->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_quality->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *qualityNote =
        new QLabel(u"どの数値も少ないほど良い時間割です（元の配置は多いほど）。重みは設定ファイルの"
                   u"［最適化］で変えられます。"_s,
                   m_frame5);
    qualityNote->setWordWrap(true);
    auto *frame5Layout = new QVBoxLayout(m_frame5);
    frame5Layout->addLayout(optimizeRow);
    frame5Layout->addWidget(m_quality);
    frame5Layout->addWidget(qualityNote);
    frame5Layout->addStretch(1);

    auto *body = new QHBoxLayout;
    body->addWidget(m_list1);
    body->addWidget(m_frame4, 1);
    body->addWidget(m_frame1, 1);
    body->addWidget(m_frame5, 1);
    // With both frames hidden, the list keeps its place at the left.
    body->addStretch(0);
    m_frame4->hide();
    m_frame1->hide();
    m_frame5->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(m_toolbar);
    layout->addWidget(m_label6);
    layout->addWidget(m_label2);
    layout->addLayout(progressRow);
    layout->addLayout(body, 1);
    // About 11600 x 7740 twips, not resizable by the user.
    setFixedSize(775, 516);
    // Starts idle: the step and run buttons are enabled, and stop is disabled.
    setRunning(false);
}

// Builds three pairs of columns, one pair per grade: a label column 2g-2 and a count column 2g-1.
// Row r holds letter r. For grade 2 the label column is 2 and the count column is 3.
void frmAuto::setupGrid1()
{
    m_grid1->setRedraw(false);
    m_grid1->setCols(6);
    m_grid1->setRows(27);
    m_grid1->setFixedRows(1);
    m_grid1->setFixedCols(0);
    m_grid1->setMergeMode(SheetGrid::MergeMode::Never);
    const QString alphabet = AppContext::Alphabet();
    for (int g = 1; g <= 3; ++g) {
        const int labels = 2 * g - 2;
        m_grid1->setColWidth(labels, 4);
        m_grid1->setColWidth(labels + 1, 4);
        m_grid1->setTextMatrix(0, labels, QString::number(g) + u"年"_s);
        for (int r = 1; r <= 26; ++r) {
            m_grid1->setTextMatrix(r, labels,
                                   QString::number(g) + u'-' + alphabet.mid(r - 1, 1).trimmed());
            m_grid1->setCellBackColor(r, labels, m_grid1->backColorFixed());
        }
        m_grid1->setColAlignment(labels + 1, Qt::AlignRight | Qt::AlignVCenter);
    }
    m_grid1->setRedraw(true);
}

// Rebuilds the whole sheet from m_failures: one header row plus one row per failure. Zero room,
// day or period values show as empty cells.
void frmAuto::setupSheet()
{
    m_sheet->setRedraw(false);
    m_sheet->clear();
    const QStringList head = FailureRow::headers();
    m_sheet->setCols(static_cast<int>(head.size()));
    m_sheet->setRows(static_cast<int>(m_failures.size()) + 1);
    m_sheet->setFixedRows(1);
    m_sheet->setFixedCols(0);
    m_sheet->setMergeMode(SheetGrid::MergeMode::Never);
    m_sheet->setDefaultRowHeight(1.5);
    // There are nine widths, one for each of the nine cells written below for each row.
    const QList<int> widths{0, 4, 9, 5, 5, 7, 3, 3, 3};
    for (int c = 0; c < head.size(); ++c) {
        m_sheet->setColWidth(c, widths[c]);
        m_sheet->setTextMatrix(0, c, head[c]);
    }
    for (int r = 0; r < m_failures.size(); ++r) {
        const FailureRow &f = m_failures[r];
        const QStringList cells{QString::number(f.record),
                                QString::number(f.no),
                                f.teacher,
                                f.classCode,
                                f.room ? QString::number(f.room) : QString(),
                                f.subject,
                                f.day ? QString::number(f.day) : QString(),
                                f.period ? QString::number(f.period) : QString(),
                                f.result};
        for (int c = 0; c < cells.size(); ++c)
            m_sheet->setTextMatrix(r + 1, c, cells[c]);
        // Hidden failures get a row of height 0 rather than being left out, so grid row r still
        // matches m_failures[r-1] in openFailure.
        if (f.hidden)
            m_sheet->setRowHeight(r + 1, 0);
    }
    m_sheet->setRedraw(true);
}

// Ignored while a step runs and outside 1..kCompletionStep. The maker is told first, so execute
// later runs this step.
void frmAuto::chooseStep(int step)
{
    if (m_worker || step < 1 || step > Maker::kCompletionStep)
        return;
    m_maker->chooseStep(step);
    m_label2->clear();
    switch (step) {
    case 1:
        m_list1->show();
        m_frame1->hide();
        m_frame4->hide();
        break;
    case 2:
        m_frame4->hide();
        m_list1->show();
        break;
    case 3:
        m_frame4->show();
        m_list1->show();
        m_frame1->hide();
        break;
    case 4:
        m_frame4->hide();
        m_frame1->show();
        m_list1->hide();
        break;
    default:
        // The finishing stage lists nothing: its figures take the room.
        m_frame4->hide();
        m_frame1->hide();
        m_list1->hide();
        break;
    }
    // The optimisation frame shows only for the finishing stage, whatever the switch did.
    m_frame5->setVisible(step == Maker::kCompletionStep);
    // What the settings file's weights said wrong: the defaults stand for those values.
    if (step == Maker::kCompletionStep && !m_maker->qualitySettingsProblems().isEmpty())
        m_label2->setText(m_maker->qualitySettingsProblems().join(u' '));
    // Step 2 hides the failure sheet only after the switch, which left it alone.
    if (step == 2)
        m_frame1->hide();
}

// Copies the widgets into the maker's options just before a run. The check loop stops at whichever
// of the boxes and douji is shorter.
void frmAuto::readOptions()
{
    MakerOptions &o = m_maker->options();
    for (int i = 0; i < m_doujiBoxes.size() && i < int(o.douji.size()); ++i)
        o.douji[i] = m_doujiBoxes[i]->isChecked();
    o.sameDayLimit = m_combo1->currentIndex() + 1;
    o.acceptUnplaced = m_combo2->currentIndex();
    o.optimizeSeconds = m_optimize->value();
}

void frmAuto::showQuality(const QualityFigures &before, const QualityFigures &after, int keptBefore,
                          int keptAfter, int placed)
{
    // Each call makes new right-aligned items for the cells it sets.
    auto set = [this](int row, int col, const QString &text) {
        auto *item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_quality->setItem(row, col, item);
    };
    for (int rule = 0; rule < QualityFigures::RuleCount; ++rule) {
        set(rule, 0, QString::number(before.ruleFigure(rule)));
        set(rule, 1, QString::number(after.ruleFigure(rule)));
    }
    const int last = QualityFigures::RuleCount;
    set(last, 0, u"%1 / %2"_s.arg(keptBefore).arg(placed));
    set(last, 1, u"%1 / %2"_s.arg(keptAfter).arg(placed));
}

// The step comes from the maker's state, set by chooseStep. Nothing runs while a worker exists or
// before a valid step has been chosen.
void frmAuto::execute()
{
    if (m_worker)
        return;
    const int step = m_maker->state().StepNo;
    if (step < 1 || step > Maker::kCompletionStep)
        return;
    readOptions();
    if (step == 2)
        m_frame1->hide();
    // The finishing stage writes its week at once at the end: until then the bar shows that
    // it is searching rather than a count that does not move.
    m_searching = step == Maker::kCompletionStep;
    showSummary(m_summary);
    setRunning(true);
    // m_lastResult is written on the worker. runDone reads it only after wait(), so the write has
    // finished by then.
    m_worker = QThread::create([this] { m_lastResult = m_maker->execute(); });
    // The queued connection makes runDone run on the screen's thread after the thread has ended.
    connect(m_worker, &QThread::finished, this, &frmAuto::runDone, Qt::QueuedConnection);
    m_worker->start();
}

void frmAuto::requestStop()
{
    // The flag is read by the running step where it checks it; a step that does not check
    // it runs to its end.
    m_maker->requestStop();
    if (m_worker)
        m_label2->setText(u"中止しています..."_s);
}

void frmAuto::runDone()
{
    // A second finished notification finds no worker and does nothing.
    if (!m_worker)
        return;
    m_worker->wait();
    m_worker->deleteLater();
    m_worker = nullptr;
    // Cleared before showSummary below, so the bar returns from busy mode to the lesson count.
    m_searching = false;
    setRunning(false);
    // The last queued texts have been shown before this call; the count comes last.
    const MakerState &st = m_maker->state();
    m_label2->setText(m_lastResult == StepResult::Stopped ? u"中止しました"_s : st.Label2);
    const CompletionResult &done = m_maker->lastCompletion();
    // Figures are shown only when the finishing stage ended with a complete timetable.
    if (st.StepNo == Maker::kCompletionStep && done.complete()) {
        showQuality(done.polish.before.figures, done.polish.after.figures, done.polish.before.kept,
                    done.polish.after.kept, done.polish.after.placed);
    }
    // The final count is taken here on the screen's thread, after the worker has ended.
    showSummary(summarizeTimetable(m_maker->work().school(), m_maker->work().timetable()));
    emit runFinished(m_lastResult);
    // Completes a close that closeEvent deferred while the step was running.
    if (m_closeAfterRun)
        close();
}

// stop is enabled only while running, end is always enabled, and every other action is the
// opposite of stop.
void frmAuto::setRunning(bool running)
{
    for (QAction *a : m_toolbar->actions()) {
        const QString key = a->objectName();
        if (key == u"stop"_s)
            a->setEnabled(running);
        else if (key == u"end"_s)
            a->setEnabled(true);
        else
            a->setEnabled(!running);
    }
    m_frame4->setEnabled(!running);
    m_combo2->setEnabled(!running);
    m_optimize->setEnabled(!running);
    blockOtherWindows(this, running);
    // Each busy cursor set here is removed once when the run ends. The check avoids restoring when
    // none is set.
    if (running)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// Keeps the summary for shownSummary and for execute. std::max keeps the range valid when there
// are no lessons: 0 lessons gives a range of 0..1.
void frmAuto::showSummary(const MakerSummary &summary)
{
    m_summary = summary;
    if (m_searching) {
        m_progress->setRange(0, 0);
    } else {
        m_progress->setRange(0, std::max(1, summary.lessons));
        m_progress->setValue(summary.placed);
    }
    m_placed->setText(u"%1 / %2 コマ（残り %3）"_s.arg(summary.placed)
                          .arg(summary.lessons)
                          .arg(summary.unplaced()));
}

void frmAuto::showFailures(const QList<FailureRow> &rows)
{
    m_failures = rows;
    setupSheet();
}

void frmAuto::showGroupFailure(int letter, int grade, int count)
{
    // Only letters 1..26 and grades 1..3 have cells. Letter 3 of grade 2 goes to row 3, column 3.
    if (letter < 1 || letter > 26 || grade < 1 || grade > 3)
        return;
    m_grid1->setTextMatrix(letter, 2 * grade - 1, QString::number(count));
}

void frmAuto::openFailure(int row, int col)
{
    // The other screens read the files the running step writes.
    if (m_worker || row < 1 || row > m_failures.size())
        return;
    // Row 0 is the header, so grid row r is failure r-1. A failure with record 0 has nothing to
    // open.
    const FailureRow &f = m_failures[row - 1];
    if (f.record == 0)
        return;
    ScreenRequest request;
    // Column 2 is the teacher, whose screen opens only for an Id above 0. Column 3 is the class
    // code, split into grade and class.
    if (col == 2) {
        request.teacherId = m_maker->work().school().Id(f.record);
        if (request.teacherId > 0)
            ScreenLinks::instance().open(ScreenId::Personal, this, request);
    } else if (col == 3) {
        request.code = f.classCode;
        request.grade = codeGrade(f.classCode);
        request.classNo = codeClass(f.classCode);
        ScreenLinks::instance().open(ScreenId::ClassWeek, this, request);
    }
}

void frmAuto::closeEvent(QCloseEvent *event)
{
    // A running step is asked to stop; the screen closes when it has.
    if (m_worker) {
        // The close is ignored for now. runDone calls close() again once the step has stopped.
        m_closeAfterRun = true;
        requestStop();
        event->ignore();
        return;
    }
    // The maker is closed only when no worker is using it.
    m_maker->close();
    QWidget::closeEvent(event);
}

} // namespace soranowa

namespace soranowa {

void provideMakerScreen(AppContext &ctx)
{
    // Registers a factory for the maker screen. ctx is captured by reference, so it must outlive
    // every later request.
    ScreenLinks::instance().provide(ScreenId::Maker,
                                    [&ctx](QWidget *parent, const ScreenRequest &) {
                                        // One maker screen at a time: its state lives while it is
                                        // open.
                                        static QPointer<frmAuto> open;
                                        // The QPointer becomes null when the WA_DeleteOnClose
                                        // screen is deleted on close, so the next request builds a
                                        // new screen; until then the open one is raised.
                                        if (!open) {
                                            open = new frmAuto(ctx, parent);
                                            open->setAttribute(Qt::WA_DeleteOnClose);
                                        }
                                        open->show();
                                        open->raise();
                                        open->activateWindow();
                                    });
}

} // namespace soranowa
