/*
 * Lets the user map each period of the open special timetable to a weekday and period of the
 * regular week, then imports through that mapping. fill hides the grid rows the open timetable's
 * settings do not use. The user types a weekday digit and a regular period into the last two
 * columns, or fills them with setDefaults. askImport confirms, and runImport reads the grid back
 * through mapping and hands it to importRegular with the overwrite choice.
 */
#include "special/screens/frmTrs.h"

#include "board/RegularTimetable.h"
#include "core/AppContext.h"
#include "special/OpenSpecialTimetable.h"
#include "special/WeekImport.h"
#include "ui/screens/SheetGrid.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

enum Column
{
    ColDay = 0,
    ColPeriod = 1,
    ColWeekday = 2,
    ColRegularPeriod = 3
};

} // namespace

frmTrs::frmTrs(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_open(OpenSpecialTimetable::of(ctx))
{
    setObjectName(u"frmTrs"_s);
    setWindowTitle(caption());

    m_grid = new SheetGrid(this);
    m_grid->setObjectName(u"Grid1"_s);
    m_grid->setCols(4);
    // Two heading rows over 80 slot rows. rowOf puts day 2, period 3 on row (1*8)+3+1 = 12, and
    // slot k of the mapping always sits on row k+1.
    m_grid->setRows(2 + 80);
    m_grid->setFixedRows(2);
    m_grid->setFixedCols(2);
    m_grid->setMergeMode(SheetGrid::MergeMode::Free);
    // Row 0 repeats each group heading twice, and the day column repeats one day heading on each
    // of its period rows; both are marked for merging.
    m_grid->setMergeRow(0, true);
    m_grid->setMergeCol(ColDay, true);
    const QStringList top = {u"特編時間割"_s, u"特編時間割"_s, u"通常時間割"_s, u"通常時間割"_s};
    const QStringList second = {u"月/日(曜)"_s, u"時間"_s, u"曜日"_s, u"時間"_s};
    const qreal widths[] = {11, 5, 6, 6};
    for (int c = 0; c < 4; ++c) {
        m_grid->setTextMatrix(0, c, top[c]);
        m_grid->setTextMatrix(1, c, second[c]);
        m_grid->setColWidth(c, widths[c]);
        m_grid->setColAlignment(c, Qt::AlignCenter);
    }
    connect(m_grid, &SheetGrid::keyTyped, this, &frmTrs::onKey);
    connect(m_grid, &SheetGrid::keyPressed, this, [this](QKeyEvent *e) {
        // Delete clears the current cell only in the two typed columns; elsewhere the key is left
        // unaccepted.
        if (e->key() == Qt::Key_Delete && m_grid->col() >= ColWeekday) {
            m_grid->setText(QString());
            e->accept();
        }
    });

    auto *option = new QGroupBox(u"上書き"_s, this);
    m_overwrite = new QRadioButton(u"する"_s, option);
    m_overwrite->setObjectName(u"Option1"_s);
    m_keep = new QRadioButton(u"しない"_s, option);
    m_keep->setObjectName(u"Option2"_s);
    m_overwrite->setChecked(true);
    auto *optionLayout = new QVBoxLayout(option);
    optionLayout->addWidget(m_overwrite);
    optionLayout->addWidget(m_keep);

    m_defaults = new QPushButton(u"規定値"_s, this);
    m_defaults->setObjectName(u"cmdDefault"_s);
    connect(m_defaults, &QPushButton::clicked, this, &frmTrs::setDefaults);
    m_import = new QPushButton(u"取り込み"_s, this);
    m_import->setObjectName(u"cmdImport"_s);
    connect(m_import, &QPushButton::clicked, this, &frmTrs::askImport);
    auto *end = new QPushButton(u"終了"_s, this);
    end->setObjectName(u"cmdEnd"_s);
    connect(end, &QPushButton::clicked, this, &QDialog::accept);
    auto *hint =
        new QLabel(u"曜日の入力は、月＝１、火＝2・・・と、半角数字で入力して下さい。"_s, this);
    hint->setWordWrap(true);
    m_result = new QLabel(this);
    m_result->setObjectName(u"lblResult"_s);
    m_result->setWordWrap(true);

    auto *side = new QVBoxLayout;
    side->addWidget(option);
    side->addWidget(m_defaults);
    side->addWidget(m_import);
    side->addStretch();
    side->addWidget(hint);
    side->addWidget(m_result);
    side->addWidget(end);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(side);

    // fill runs last because it enables m_import and m_defaults, which must exist by then.
    fill();
    setFixedSize(560, 520);
}

QString frmTrs::caption()
{
    return u"通常時間割からの取り込み"_s;
}

void frmTrs::fill()
{
    const SpecialTimetableSettings &s = m_open.settings();
    m_grid->setRedraw(false);
    bool first = true;
    for (int n = 1; n <= kSpecialMaxDays; ++n) {
        for (int j = 1; j <= kSpecialMaxPeriods; ++j) {
            const int row = rowOf(n, j);
            m_grid->setTextMatrix(row, ColDay, s.dayHeading(n));
            m_grid->setTextMatrix(row, ColPeriod, QString::number(j));
            // A row is shown only when a timetable is open, its day is within dayCount and its
            // period is within that day's periods. Other rows get height 0 but keep their text.
            const bool shown = m_open.isOpen() && n <= s.dayCount && j <= s.periods[n];
            m_grid->setRowHeight(row, shown ? -1 : 0);
            // The first shown row becomes current, in the weekday column. If no row is shown,
            // first stays true and both buttons are disabled below.
            if (shown && first) {
                m_grid->setCurrentCell(row, ColWeekday);
                first = false;
            }
        }
    }
    m_grid->setRedraw(true);
    m_import->setEnabled(m_open.isOpen() && !first);
    m_defaults->setEnabled(m_open.isOpen() && !first);
}

void frmTrs::setDefaults()
{
    const ImportMapping m = ImportMapping::defaults(m_open.settings());
    const SpecialTimetableSettings &s = m_open.settings();
    // Only shown rows are rewritten; hidden rows keep whatever they held. A default with weekday 0
    // leaves the period cell empty.
    for (int n = 1; n <= s.dayCount; ++n) {
        for (int j = 1; j <= s.periods[n]; ++j) {
            const ImportMapping::Row row = m.slot[(n - 1) * 8 + j];
            m_grid->setTextMatrix(rowOf(n, j), ColWeekday, weekdayChar(row.weekday));
            m_grid->setTextMatrix(rowOf(n, j), ColRegularPeriod,
                                  row.weekday ? QString::number(row.period) : QString());
        }
    }
}

ImportMapping frmTrs::mapping() const
{
    ImportMapping m;
    // All 80 slot rows are read, hidden ones included, slot k from row k+1.
    for (int k = 1; k <= 80; ++k)
        m.slot[k] = mappingRow(m_grid->textMatrix(k + 1, ColWeekday),
                               m_grid->textMatrix(k + 1, ColRegularPeriod));
    return m;
}

void frmTrs::onKey(int key)
{
    const int col = m_grid->col();
    // Key 13, Enter, moves one row down instead of typing.
    if (key == 13) {
        m_grid->moveCurrent(1, 0);
        return;
    }
    // The helpers give the cell's new text or nothing, which leaves the cell as it was. Keys in
    // the fixed columns change nothing.
    std::optional<QString> typed;
    if (col == ColWeekday)
        typed = typeIntoWeekdayCell(QChar(key));
    else if (col == ColRegularPeriod)
        typed = typeIntoPeriodCell(QChar(key));
    if (typed)
        m_grid->setText(*typed);
}

void frmTrs::askImport()
{
    QMessageBox box(QMessageBox::Information, caption(), caption() + u"をします"_s,
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Cancel);
    if (box.exec() != QMessageBox::Ok)
        return;
    runImport();
}

bool frmTrs::runImport()
{
    if (!m_open.isOpen())
        return false;
    // The wait cursor covers the import and is restored before any message box appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RegularTimetable regular(m_ctx);
    const ImportResult r = importRegular(regular, m_open.timetable(), m_open.settings(), mapping(),
                                         m_overwrite->isChecked());
    // Set after every attempt that reaches importRegular, whether it succeeded or not.
    m_ctx.TableChanged = -1;
    QApplication::restoreOverrideCursor();
    if (!r.ok) {
        QMessageBox::warning(this, caption(), r.error);
        return false;
    }
    // The result label changes only on success; a failure leaves the previous summary.
    m_result->setText(importSummary(r));
    return true;
}

} // namespace soranowa
