// soranowa: the desktop program. Login first, then the main menu for the rest of the run.

#include "app/screens/ABOUT.h"
#include "app/screens/frmStart.h"
#include "board/screens/BoardScreens.h"
#include "board/screens/frmTantou.h"
#include "core/AppContext.h"
#include "lessons/screens/LessonScreens.h"
#include "maker/screens/frmAuto.h"
#include "print/painter/PrintFonts.h"
#include "special/screens/SpecialTimetableScreens.h"
#include "ui/screens/ButtonKeys.h"
#include "ui/screens/JapaneseDialogs.h"
#include "ui/screens/WideMessageBoxes.h"
#include "views/screens/frmKensaku.h"
#include "views/screens/ViewScreens.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// Order of work: the Qt application and global installs, the command line, the program-folder
// check, the screen providers, then the login dialog. The main menu is created only inside the
// loggedIn handler.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"soranowa"_s);
    QApplication::setApplicationDisplayName(u"ソラノワ"_s);

    soranowa::installPrintFontSubstitutes();
    soranowa::installJapaneseDialogs(app);
    soranowa::installButtonKeys(app);
    soranowa::installWideMessageBoxes(app);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"ソラノワ: 高等学校の教務時間割システム"_s);
    // The version is set before process so that --version prints it.
    QApplication::setApplicationVersion(soranowa::AppContext::programVersion());
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption progDirOption(
        u"prog-dir"_s, u"Folder of the settings file ケルノバ.ini and pass.dat."_s, u"DIR"_s);
    parser.addOption(progDirOption);
    parser.process(app);

    soranowa::AppContext ctx;
    QString progDir = parser.value(progDirOption);
    // Without --prog-dir the default program folder is used.
    if (progDir.isEmpty())
        progDir = soranowa::AppContext::defaultProgDir();
    if (!QFileInfo(progDir).isDir()) {
        QMessageBox::critical(nullptr, u"ソラノワ"_s,
                              u"プログラムフォルダ %1 がありません。"_s.arg(progDir));
        return 1;
    }
    // ProgDir is stored as an absolute path ending in '/'. For example, a relative "prog" becomes
    // its absolute path plus "/".
    ctx.ProgDir = QDir(progDir).absolutePath() + u'/';
    soranowa::provideLessonScreens(ctx);

    // The work areas the main menu and the screens open through the screen links.
    soranowa::provideBoardScreens(ctx);
    // The screens work areas open in each other.
    soranowa::provideTantouList(ctx);
    soranowa::provideViewScreens(ctx);

    soranowa::provideMakerScreen(ctx);
    soranowa::provideCheckerScreen(ctx);

    soranowa::provideSpecialTimetableScreens(ctx);
    // While another program writes to the data folder, this one shows it without changing it.
    ctx.dataAccess = soranowa::Store::Access::WriteOrRead;

    // menu lives in main's scope, so the window outlives the handler that creates it after login.
    std::unique_ptr<soranowa::frmStart> menu;
    soranowa::ABOUT login(ctx);
    QObject::connect(&login, &soranowa::ABOUT::loggedIn, [&] {
        menu = std::make_unique<soranowa::frmStart>(ctx);
        // loadData has already told the user what went wrong. The exit is queued to the
        // application's event loop instead of being run inside the signal handler.
        if (!menu->loadData()) {
            QMetaObject::invokeMethod(
                &app, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
            return;
        }
        menu->show();
    });
    // A problem loading the settings ends the program before the login is shown; corrections only
    // produce an information box.
    if (!login.loadProblem().isEmpty()) {
        QMessageBox::critical(nullptr, u"ソラノワ"_s,
                              login.loadProblem() + u"\n\nプログラムを終了します。"_s);
        return 1;
    }
    if (!login.corrections().isEmpty())
        QMessageBox::information(nullptr, u"ソラノワ"_s,
                                 u"設定ファイルの値を直して読み込みました。\n"_s +
                                     login.corrections().join(u'\n'));
    // A cancelled login returns 0 without entering the main event loop.
    if (login.exec() != QDialog::Accepted)
        return 0;
    return app.exec();
}
