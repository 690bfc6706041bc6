/*
 * Builds the meeting dialog and carries out its actions through Meetings on the shared timetable.
 * The staff rows are filled in step with m_staff and the day entries with m_days, so an index maps
 * straight to a record or a day number. Picking a named item ticks its preset staff, while typing
 * a name clears every choice. The free search fills the result list, and double-clicking a result
 * picks its day and period. Writing and deleting need editing enabled and close the dialog only
 * when they succeed.
 */
#include "lessons/screens/frmMeeting.h"

#include "board/SchoolRecords.h"
#include "board/TimetableSource.h"
#include "core/AppContext.h"
#include "lessons/Meetings.h"
#include "ui/screens/UndoMenu.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

frmMeeting::frmMeeting(AppContext &ctx, TimetableSource &timetable, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_timetable(timetable),
      m_records(std::make_unique<SchoolRecords>(ctx)),
      m_meetings(std::make_unique<Meetings>(*m_records))
{
    setWindowTitle(u"各種会議等の設定"_s);
    m_ctx.store.rebuildIndexes();
    new UndoMenu(m_ctx, nullptr, this, {});
    auto *layout = new QHBoxLayout(this);

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(u"職員一覧"_s));
    m_list1 = new QListWidget;
    // m_staff grows with the list, so row i stands for record m_staff[i]; tickedRecords and
    // chooseItem rely on this pairing.
    for (int r : m_meetings->staffRecords()) {
        auto *item = new QListWidgetItem(m_records->Name(r), m_list1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        m_staff.append(r);
    }
    left->addWidget(m_list1);
    layout->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(u"会議等の名称"_s));
    m_combo3 = new QComboBox;
    m_combo3->setEditable(true);
    m_combo3->addItems(m_meetings->itemNames());
    // Starts with no item chosen and blank text, so a name must be picked or typed before writing.
    m_combo3->setCurrentIndex(-1);
    m_combo3->setEditText(QString());
    right->addWidget(m_combo3);
    right->addWidget(new QLabel(u"(半角５文字以下)"_s));

    auto *frame = new QGroupBox(u"書き込み設定"_s);
    auto *grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(u"曜日"_s), 0, 0);
    m_combo1 = new QComboBox;
    // Only days 1 to 6, capped by the timetable's day count, that have at least one period are
    // offered; if day 3 had none, entry 2 would hold day 4 in m_days.
    for (int d = 1; d <= qMin(6, m_timetable.dayCount()); ++d) {
        if (m_timetable.periodCount(d) > 0) {
            m_combo1->addItem(m_timetable.dayHeading(d));
            m_days.append(d);
        }
    }
    // This runs before the day handler is connected, so the period box stays empty until a day is
    // picked.
    m_combo1->setCurrentIndex(-1);
    grid->addWidget(m_combo1, 0, 1);
    grid->addWidget(new QLabel(u"時間"_s), 1, 0);
    m_combo2 = new QComboBox;
    grid->addWidget(m_combo2, 1, 1);
    m_command4 = new QPushButton(u"空時間検索"_s);
    m_command4->setToolTip(u"チェックした職員の空いている時間を探します"_s);
    grid->addWidget(m_command4, 2, 0, 1, 2);
    m_combo4 = new QComboBox;
    // Each entry's index equals its count, and searchFree passes that index on to freePeriods.
    for (int n = 0; n <= 5; ++n)
        m_combo4->addItem(QString::number(n) + u"人"_s);
    m_combo4->setCurrentIndex(0);
    grid->addWidget(m_combo4, 3, 0);
    grid->addWidget(new QLabel(u"以内"_s), 3, 1);
    m_list3 = new QListWidget;
    grid->addWidget(m_list3, 4, 0, 1, 2);
    right->addWidget(frame);

    m_command1 = new QPushButton(u"書き込み"_s);
    m_command3 = new QPushButton(u"削除"_s);
    auto *command2 = new QPushButton(u"中止/終了"_s);
    right->addWidget(m_command1);
    right->addWidget(m_command3);
    right->addWidget(command2);
    layout->addLayout(right);

    // Periods from 1 to the chosen day's count are listed, so period p is entry p - 1; with no day
    // chosen the box stays empty.
    connect(m_combo1, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_combo2->clear();
        const int day = index >= 0 ? m_days[index] : 0;
        for (int p = 1; day > 0 && p <= m_timetable.periodCount(day); ++p)
            m_combo2->addItem(QString::number(p));
        m_combo2->setCurrentIndex(-1);
    });
    connect(m_combo3, &QComboBox::activated, this, &frmMeeting::chooseItem);
    connect(m_combo3->lineEdit(), &QLineEdit::textEdited, this, &frmMeeting::resetChoice);
    connect(m_command4, &QPushButton::clicked, this, &frmMeeting::searchFree);
    // For a result whose text is 水3, the first character gives day 3 and the rest gives period 3.
    // A character outside 月火水木金土, or a day missing from m_days, makes dayIndex -1 and nothing
    // changes. The day is set first because its handler refills the period box.
    connect(m_list3, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        const QString text = item->text();
        const int dayIndex = m_days.indexOf(u"月火水木金土"_s.indexOf(text.left(1)) + 1);
        const int period = text.mid(1).trimmed().toInt();
        if (period <= 0 || dayIndex < 0)
            return;
        m_combo1->setCurrentIndex(dayIndex);
        m_combo2->setCurrentIndex(period - 1);
    });
    connect(m_command1, &QPushButton::clicked, this, &frmMeeting::writeItem);
    connect(m_command3, &QPushButton::clicked, this, &frmMeeting::deleteItem);
    connect(command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_ctx, &AppContext::editEnabledChanged, this, &frmMeeting::applyEditEnabled);
    applyEditEnabled();
    resize(560, 600);
}

frmMeeting::~frmMeeting() = default;

void frmMeeting::applyEditEnabled()
{
    m_command1->setEnabled(m_ctx.editEnabled());
    m_command3->setEnabled(m_ctx.editEnabled());
}

QList<int> frmMeeting::tickedRecords() const
{
    QList<int> records;
    for (int i = 0; i < m_list1->count(); ++i) {
        if (m_list1->item(i)->checkState() == Qt::Checked)
            records.append(m_staff[i]);
    }
    return records;
}

// 0 means no slot when either the day or the period is unchosen; deleteItem checks neither and may
// pass it on.
int frmMeeting::chosenSlot() const
{
    if (m_combo1->currentIndex() < 0 || m_combo2->currentIndex() < 0)
        return 0;
    return slotIndex(m_days[m_combo1->currentIndex()], m_combo2->currentIndex() + 1);
}

// This runs whenever the name is typed, so ticks and the day and period from an earlier pick do
// not carry over.
void frmMeeting::resetChoice()
{
    m_list3->clear();
    m_combo1->setCurrentIndex(-1);
    m_combo2->setCurrentIndex(-1);
    for (int i = 0; i < m_list1->count(); ++i)
        m_list1->item(i)->setCheckState(Qt::Unchecked);
}

// index is the item's position in the name box; only its preset staff end up ticked.
void frmMeeting::chooseItem(int index)
{
    resetChoice();
    const QList<int> preset = m_meetings->presetRecords(index);
    for (int i = 0; i < m_list1->count(); ++i) {
        if (preset.contains(m_staff[i]))
            m_list1->item(i)->setCheckState(Qt::Checked);
    }
}

void frmMeeting::searchFree()
{
    QString message;
    const QStringList periods = m_meetings->freePeriods(
        m_timetable, m_combo3->currentText(), tickedRecords(), m_combo4->currentIndex(), &message);
    m_list3->clear();
    // A message replaces the results: it is shown and the list stays empty.
    if (!message.isEmpty()) {
        QMessageBox::information(this, windowTitle(), message);
        return;
    }
    m_list3->addItems(periods);
}

void frmMeeting::writeItem()
{
    if (!m_ctx.editEnabled())
        return;
    const QString name = m_combo3->currentText().trimmed();
    QString message;
    // These are checked in this order, and only the first missing choice is reported.
    if (name.isEmpty())
        message = u"会議等の名称を入力して下さい"_s;
    else if (m_combo1->currentIndex() < 0)
        message = u"曜日を指定して下さい"_s;
    else if (m_combo2->currentIndex() < 0)
        message = u"時間を指定して下さい"_s;
    if (!message.isEmpty()) {
        QMessageBox::information(this, windowTitle(), message);
        return;
    }
    // This is LHR only when the name exactly matches the name box entry at position
    // Meetings::kLhr; a name not in the box gives -1.
    const bool isLhr = m_combo3->findText(name) == Meetings::kLhr;
    if (!m_meetings->write(m_timetable, name, isLhr, chosenSlot(), tickedRecords(), &message)) {
        QMessageBox::information(this, windowTitle(), message);
        return;
    }
    // A successful write may still return a notice, which is shown before the dialog closes.
    if (!message.isEmpty())
        QMessageBox::information(this, windowTitle(), message);
    accept();
}

void frmMeeting::deleteItem()
{
    if (!m_ctx.editEnabled())
        return;
    const QString name = m_combo3->currentText().trimmed();
    if (name.isEmpty()) {
        QMessageBox::information(this, windowTitle(), u"会議等の名称を入力して下さい"_s);
        return;
    }
    QMessageBox box(QMessageBox::Critical, windowTitle(), name + u"を時間割から削除します"_s,
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    // Cancel is the default, so pressing Enter deletes nothing.
    box.setDefaultButton(QMessageBox::Cancel);
    if (box.exec() != QMessageBox::Ok)
        return;
    const int found = m_combo3->findText(name);
    // The item's index is passed only when that entry is also the current one; otherwise the name
    // goes as typed, with Meetings::kTyped.
    const int item = found >= 0 && m_combo3->currentIndex() == found ? found : Meetings::kTyped;
    QString error;
    // A negative result is a failure: the warning is shown and the dialog stays open.
    if (m_meetings->remove(m_timetable, name, item, chosenSlot(), &error) < 0) {
        QMessageBox::warning(this, windowTitle(), error);
        return;
    }
    accept();
}

} // namespace soranowa
