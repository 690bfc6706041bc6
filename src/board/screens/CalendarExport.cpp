/*
 * Exports one teacher's lessons to an iCalendar file. It asks for a date range in a small modal
 * dialog, then for a save path, and hands both to writeTeacherCalendar. The result's event count,
 * count of days without lessons and any period-time problems are reported in a single message box.
 */
#include "board/screens/CalendarExport.h"

#include "core/AppContext.h"
#include "exchange/CalendarFile.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// From today to the end of the school year (31 March), which is what a teacher wants first.
bool askRange(QDate *from, QDate *to, QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(u"カレンダー出力"_s);
    auto *fromEdit = new QDateEdit(*from, &dialog);
    auto *toEdit = new QDateEdit(*to, &dialog);
    for (QDateEdit *edit : {fromEdit, toEdit}) {
        edit->setDisplayFormat(u"yyyy/MM/dd"_s);
        edit->setCalendarPopup(true);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(u"出力..."_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"ｷｬﾝｾﾙ"_s);
    auto *form = new QFormLayout(&dialog);
    form->addRow(u"開始日(&F)"_s, fromEdit);
    form->addRow(u"終了日(&T)"_s, toEdit);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // On cancel the caller's dates stay as they were and the export stops.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *from = fromEdit->date();
    *to = toEdit->date();
    return true;
}

} // namespace

void exportTeacherCalendar(AppContext &ctx, int staffId, QWidget *parent)
{
    // A staff id of 0 or less means no teacher is selected.
    if (staffId <= 0) {
        QMessageBox::information(parent, u"カレンダー出力"_s, u"先生を選択して下さい。"_s);
        return;
    }
    const QDate today = QDate::currentDate();
    QDate from = today;
    // The end is 31 March after today: any day from April on gives 31 March of next year, any day
    // in January to March gives 31 March of this year.
    QDate to(today.month() >= 4 ? today.year() + 1 : today.year(), 3, 31);
    if (!askRange(&from, &to, parent))
        return;
    // The suggested name in the home folder carries the staff id, so different teachers' files do
    // not overwrite each other.
    QString path = QFileDialog::getSaveFileName(
        parent, u"カレンダー出力"_s, QDir::home().filePath(u"時間割_%1.ics"_s.arg(staffId)),
        u"iCalendar (*.ics)"_s);
    if (path.isEmpty())
        return;
    // The extension is added when the user typed a name without it.
    if (!path.endsWith(u".ics"_s, Qt::CaseInsensitive))
        path += u".ics"_s;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    CalendarFileResult result;
    QString error;
    const bool ok = writeTeacherCalendar(ctx, staffId, from, to, path, &result, &error);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        QMessageBox::warning(parent, u"カレンダー出力"_s, error);
        return;
    }
    QString text = u"%1 に %2 件の授業を書き出しました。\n(休日など授業のない日 %3 日を除く)"_s
                       .arg(QDir::toNativeSeparators(path))
                       .arg(result.events)
                       .arg(result.skippedDays.size());
    // Period-time problems are listed one per line under the counts.
    if (!result.timeProblems.isEmpty())
        text += u"\n\n時限の設定に誤りがあり、その時限は標準の時刻にしました:\n"_s +
                result.timeProblems.join(u'\n');
    QMessageBox::information(parent, u"カレンダー出力"_s, text);
}

} // namespace soranowa
