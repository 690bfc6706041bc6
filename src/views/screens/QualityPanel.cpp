/*
 * Shows how the timetable scores on the quality rules. Two spin boxes hold the limits, a summary
 * grid gives one count per rule plus a total, a label names the lecturer with the most idle
 * periods, and a detail grid lists the entries of one rule. A button click or any change to either
 * limit reruns measureQuality into m_figures. A click on a summary row switches the detail grid to
 * that rule. showRule reads m_figures and remembers the rule in m_rule, so recount refills the
 * summary first and then redraws the rule last shown.
 */
#include "views/screens/QualityPanel.h"

#include "board/TimetableSource.h"
#include "ui/screens/SheetGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

QualityPanel::QualityPanel(SchoolRecords &school, TimetableSource &timetable, QWidget *parent)
    : QWidget(parent), m_school(school), m_timetable(timetable)
{
    // A default-built QualityLimits supplies the starting values, so the spin boxes open at the
    // measure's own defaults.
    const QualityLimits defaults;
    m_runLimit = new QSpinBox(this);
    m_runLimit->setObjectName(u"runLimit"_s);
    m_runLimit->setRange(1, 8);
    m_runLimit->setValue(defaults.runLimit);
    m_runLimit->setSuffix(u" 時限"_s);
    auto *runLabel = new QLabel(u"連続授業の上限(&L)"_s, this);
    runLabel->setBuddy(m_runLimit);
    m_spreadMax = new QSpinBox(this);
    m_spreadMax->setObjectName(u"spreadMax"_s);
    m_spreadMax->setRange(2, 9);
    m_spreadMax->setValue(defaults.spreadMaxCount);
    m_spreadMax->setSuffix(u" コマ"_s);
    auto *spreadLabel = new QLabel(u"連日を避ける科目: 週2～(&S)"_s, this);
    spreadLabel->setBuddy(m_spreadMax);
    m_recount = new QPushButton(u"再計算(&R)"_s, this);
    m_recount->setObjectName(u"recount"_s);

    auto *limits = new QHBoxLayout;
    limits->addWidget(runLabel);
    limits->addWidget(m_runLimit);
    limits->addSpacing(12);
    limits->addWidget(spreadLabel);
    limits->addWidget(m_spreadMax);
    limits->addStretch(1);
    limits->addWidget(m_recount);

    m_summary = new SheetGrid(this);
    m_summary->setObjectName(u"qualitySummary"_s);
    m_worst = new QLabel(this);
    m_worst->setObjectName(u"worstLecturer"_s);
    m_detailTitle = new QLabel(this);
    m_details = new SheetGrid(this);
    m_details->setObjectName(u"qualityDetails"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(limits);
    layout->addWidget(m_summary);
    layout->addWidget(m_worst);
    layout->addWidget(m_detailTitle);
    layout->addWidget(m_details, 1);

    connect(m_recount, &QPushButton::clicked, this, [this] { recount(); });
    // valueChanged fires on each step, so every arrow click reruns the whole measure.
    connect(m_runLimit, &QSpinBox::valueChanged, this, [this] { recount(); });
    connect(m_spreadMax, &QSpinBox::valueChanged, this, [this] { recount(); });
    connect(m_summary, &SheetGrid::currentCellChanged, this, [this](int row, int) {
        // Summary row 1..RuleCount maps to rule index row - 1. The heading row 0 and the total row
        // RuleCount + 1 leave the detail unchanged.
        if (row >= 1 && row <= QualityFigures::RuleCount)
            showRule(row - 1);
    });
}

void QualityPanel::recount()
{
    // measureQuality runs on the GUI thread, so the wait cursor is shown until the grids are
    // refilled.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QualityLimits limits;
    limits.runLimit = m_runLimit->value();
    limits.spreadMaxCount = m_spreadMax->value();
    m_figures = measureQuality(m_school, m_timetable, limits);
    fillSummary();
    // The rule shown before is kept and redrawn with the new figures.
    showRule(m_rule);
    QApplication::restoreOverrideCursor();
}

void QualityPanel::fillSummary()
{
    m_summary->setRedraw(false);
    m_summary->clear();
    m_summary->setCols(2);
    // The rows are the heading, one per rule and the total.
    m_summary->setRows(QualityFigures::RuleCount + 2);
    m_summary->setFixedRows(1);
    m_summary->setFixedCols(0);
    m_summary->setMergeMode(SheetGrid::MergeMode::Never);
    m_summary->setColWidth(0, 30);
    m_summary->setColWidth(1, 8);
    m_summary->setColAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    m_summary->setTextMatrix(0, 0, u"項目"_s);
    m_summary->setTextMatrix(0, 1, u"件数"_s);
    for (int rule = 0; rule < QualityFigures::RuleCount; ++rule) {
        m_summary->setTextMatrix(rule + 1, 0, QualityFigures::ruleTitle(rule, m_figures.limits));
        m_summary->setTextMatrix(rule + 1, 1, QString::number(m_figures.ruleFigure(rule)));
    }
    const int totalRow = QualityFigures::RuleCount + 1;
    m_summary->setTextMatrix(totalRow, 0, u"合計"_s);
    m_summary->setTextMatrix(totalRow, 1, QString::number(m_figures.total()));
    m_summary->setCellFontBold(totalRow, 0, true);
    m_summary->setCellFontBold(totalRow, 1, true);
    // Tall enough for every row without a scroll bar.
    m_summary->setFixedHeight(m_summary->fontMetrics().height() * 2 * (totalRow + 1));
    m_summary->setRedraw(true);

    // worstIdle can return null, and then the label says that no lecturer has idle periods.
    const LecturerQuality *worst = m_figures.worstIdle();
    m_worst->setText(
        worst ? u"空き時限の最も多い講師: %1 (%2 時限)"_s.arg(worst->name).arg(worst->idle)
              : u"空き時限のある時間講師はいません"_s);
}

void QualityPanel::showRule(int rule)
{
    // The clamp keeps any index inside 0..RuleCount - 1 before it is stored for the next recount.
    m_rule = std::clamp(rule, 0, QualityFigures::RuleCount - 1);
    const QStringList head = m_figures.headers(m_rule);
    const QList<QStringList> rows = m_figures.rows(m_rule, m_timetable);
    m_detailTitle->setText(QualityFigures::ruleTitle(m_rule, m_figures.limits) + u": "_s +
                           QString::number(m_figures.ruleFigure(m_rule)));
    m_details->setRedraw(false);
    m_details->clear();
    m_details->setCols(static_cast<int>(head.size()));
    m_details->setRows(static_cast<int>(rows.size()) + 1);
    m_details->setFixedRows(1);
    m_details->setFixedCols(0);
    m_details->setMergeMode(SheetGrid::MergeMode::Never);
    for (int c = 0; c < head.size(); ++c) {
        m_details->setTextMatrix(0, c, head[c]);
        // The first column is 14 wide; every other column is 8 wide and centred.
        m_details->setColWidth(c, c == 0 ? 14 : 8);
        if (c > 0)
            m_details->setColAlignment(c, Qt::AlignCenter);
    }
    for (int r = 0; r < rows.size(); ++r) {
        // Each row writes only its own cells, so a shorter row leaves its last columns blank.
        for (int c = 0; c < rows[r].size(); ++c)
            m_details->setTextMatrix(r + 1, c, rows[r][c]);
    }
    m_details->setRedraw(true);
}

} // namespace soranowa
