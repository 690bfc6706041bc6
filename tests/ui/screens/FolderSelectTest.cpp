/*
 * Checks FolderWithSlash and FolderSelect. The modal QFileDialog that FolderSelect opens is
 * answered by a timer that polls for it, so the call returns without a person.
 */
#include "ui/screens/FolderSelect.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

namespace {

// Acts on the folder dialog as soon as it is shown, so the test never blocks.
void whenDialogShows(const std::function<void(QFileDialog *)> &act)
{
    // The timer has no parent; it deletes itself after its one action, and it stops first so it
    // cannot fire again while act runs.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start();
}

} // namespace

TEST(FolderSelect, PathsEndWithOneSlash)
{
    EXPECT_EQ(FolderWithSlash(u"/home/kyoumu/data"_s), u"/home/kyoumu/data/"_s);
    EXPECT_EQ(FolderWithSlash(u"/home/kyoumu/data/"_s), u"/home/kyoumu/data/"_s);
    // The root "/" already ends in a slash, so it is not doubled, and an empty path stays empty.
    EXPECT_EQ(FolderWithSlash(u"/"_s), u"/"_s);
    EXPECT_EQ(FolderWithSlash(QString()), QString());
}

TEST(FolderSelect, ReturnsTheChosenFolderOrNothingOnCancel)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString prompt;
    whenDialogShows([&](QFileDialog *dialog) {
        prompt = dialog->windowTitle();
        dialog->setDirectory(dir.path());
        static_cast<QDialog *>(dialog)->accept(); // the dialog's own accept reads the choice
    });
    // The chosen temporary folder comes back with one slash added.
    EXPECT_EQ(FolderSelect(nullptr), dir.path() + u'/');
    EXPECT_EQ(prompt, u"フォルダを指定して下さい。"_s);

    // The answer must be set up before FolderSelect, because FolderSelect blocks until the dialog
    // closes.
    whenDialogShows([](QFileDialog *dialog) { dialog->reject(); });
    EXPECT_EQ(FolderSelect(nullptr), QString());
}
