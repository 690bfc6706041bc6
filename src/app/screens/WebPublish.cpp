/*
 * Runs the Web publishing command. It asks for a folder, starting at the one used last or at the
 * home folder, and writes the site while a progress window follows the steps. It then reports
 * either the error or the page count and any unreadable special timetables.
 */
#include "app/screens/WebPublish.h"

#include "core/AppContext.h"
#include "exchange/WebSite.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

void publishWebSite(AppContext &ctx, QString *folder, QWidget *parent)
{
    const QString start = folder->isEmpty() ? QDir::homePath() : *folder;
    const QString chosen = QFileDialog::getExistingDirectory(
        parent, u"Web公開: ページを書き出すフォルダ (空のフォルダか、前に公開したフォルダ)"_s,
        start);
    // A cancelled dialog leaves *folder unchanged.
    if (chosen.isEmpty())
        return;
    *folder = chosen;

    // The empty cancel text gives no cancel button. The range 0..1 holds until the first callback
    // sets the real step count.
    QProgressDialog progress(u"時間割のページを書き出しています..."_s, QString(), 0, 1, parent);
    progress.setWindowTitle(u"Web公開"_s);
    progress.setWindowModality(Qt::WindowModal);
    // The window appears only if the work lasts longer than 300 ms.
    progress.setMinimumDuration(300);
    WebSite site(ctx);
    WebSite::Result result;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = site.publish(chosen, &result, &error, [&progress](int step, int steps) {
        // The maximum is set on every call, before the value, so a value above the old range is
        // not cut off.
        progress.setMaximum(steps);
        progress.setValue(step);
    });
    QApplication::restoreOverrideCursor();
    progress.close();
    if (!ok) {
        QMessageBox::warning(parent, u"Web公開"_s, error + u"\n\n何も書き換えていません。"_s);
        return;
    }
    QString text = u"%1 に %2 ページを書き出しました。\n入口は index.html です。"_s
                       .arg(QDir::toNativeSeparators(chosen))
                       .arg(result.pages);
    if (!result.skipped.isEmpty())
        text += u"\n\n読めないため載せていない特別時間割:\n"_s + result.skipped.join(u'\n');
    QMessageBox::information(parent, u"Web公開"_s, text);
}

} // namespace soranowa
