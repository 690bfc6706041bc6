// history: the finished actions of the data folder, and taking them back (undo) or again (redo).

#include "cli/Command.h"
#include "core/AppContext.h"
#include "data/History.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

int runList(const Invocation &inv, const History &history)
{
    // The heading matches the seven tab-separated columns written for each entry below.
    inv.out << u"番号\t状態\t日時\t操作\t画面・コマンド\t利用者\t変更したファイル\n"_s;
    for (const HistoryEntry &e : history.entries()) {
        // An entry still in force shows 済 and one taken back shows 取り消し済み. Times use a fixed
        // numeric format, so they sort as text.
        inv.out << e.number << u'\t' << (e.applied ? u"済"_s : u"取り消し済み"_s) << u'\t'
                << e.action.when.toString(u"yyyy-MM-dd HH:mm:ss"_s) << u'\t' << e.action.description
                << u'\t' << e.action.origin << u'\t' << e.action.role << u'\t' << e.files.join(u',')
                << u'\n';
    }
    return 0;
}

int runHistory(const Invocation &inv)
{
    const QStringList words = inv.positional({u"to"_s});
    const QString sub = words.value(0);
    // Only list, undo and redo are accepted. Anything else prints the usage and exits 2.
    if (sub != u"list"_s && sub != u"undo"_s && sub != u"redo"_s) {
        inv.err << u"history list | history undo [--to N] | history redo\n"_s;
        return 2;
    }
    AppContext ctx;
    // Undo must work also when the action taken back emptied the staff master.
    if (!openContext(ctx, inv, sub == u"list"_s ? Store::Access::Read : Store::Access::Write,
                     false))
        return 1;
    // The history is kept per data folder, so it is built on the folder the context opened.
    History history(ctx.dataDir());
    if (sub == u"list"_s)
        return runList(inv, history);
    QString error;
    if (sub == u"redo"_s) {
        QString done;
        if (!history.redo(&done, &error)) {
            inv.err << error << u'\n';
            return 1;
        }
        inv.out << u"やり直しました: "_s << done << u'\n';
        return 0;
    }
    QStringList done;
    bool ok = false;
    // Without --to, only the newest action in force is taken back. Its description is the single
    // line reported.
    if (inv.option(u"to"_s).isEmpty()) {
        QString one;
        ok = history.undo(&one, &error);
        done << one;
    } else {
        bool isNumber = false;
        const int to = inv.option(u"to"_s).toInt(&isNumber);
        // --to must read as a whole number of 0 or more; the help text says 0 takes back every
        // action. Text such as "abc" or "-1" is a usage error with exit 2.
        if (!isNumber || to < 0) {
            inv.err << u"--to には変更履歴の番号 (0 以上) を指定して下さい。\n"_s;
            return 2;
        }
        // undoTo fills done with a description for each action it takes back, all of which are
        // printed below.
        ok = history.undoTo(to, &done, &error);
    }
    // A refused step, for example a file changed since by something else, reports history's error
    // and exits 1.
    if (!ok) {
        inv.err << error << u'\n';
        return 1;
    }
    for (const QString &d : done)
        inv.out << u"元に戻しました: "_s << d << u'\n';
    return 0;
}

// Registers the command "history" with runHistory.
const Registrar registrar(
    {u"history"_s, u"list, undo and redo the finished actions on the data folder"_s,
     u"soranowa-cli [--prog-dir DIR] history list\n"
     u"soranowa-cli [--prog-dir DIR] history undo [--to N]\n"
     u"soranowa-cli [--prog-dir DIR] history redo\n\n"
     u"Every action that changes the data folder (a command, or an action in the desktop "
     u"program) is kept in its folder 変更履歴, the newest 200 within 50 MB.\n"
     u"list shows them newest first: number, 済 (in force) or 取り消し済み (undone, can be "
     u"redone), time, what was done, where and by whom, and the files it changed.\n"
     u"undo takes back the newest action in force; --to N takes back every action after N "
     u"(0: all). redo does again the action undone last. A step is refused when a file it "
     u"would change was changed since by something else; nothing is written then."_s,
     runHistory});

} // namespace
} // namespace soranowa::cli
