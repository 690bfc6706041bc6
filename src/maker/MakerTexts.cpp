/*
 * Builds the texts the maker shows for each step and for the completion stage, most by joining
 * fixed phrases with numbers, names and codes passed in. Step numbers run 1..5; a number outside a
 * function's cases gives an empty string, except StepChosen, which returns a general heading.
 * StepEnded chooses among stopped, failed and succeeded forms. The completion functions format the
 * counts and clashes that explain why no timetable could be finished.
 */
#include "maker/MakerTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

// Step 3 has no confirmation here, so it falls to the default and yields an empty string, like any
// number outside 1, 2, 4 and 5.
QString MakerTexts::ConfirmStep(int step)
{
    switch (step) {
    case 1:
        return u"講師と固定コマを登録します。"_s;
    case 2:
        return u"連続コマを登録します。"_s;
    case 4:
        return u"単独コマを登録します。"_s;
    case 5:
        return u"残りのコマを全て入れて時間割を仕上げます。"_s;
    default:
        return {};
    }
}

QString MakerTexts::StepChosen(int step)
{
    switch (step) {
    case 1:
        return u"講師と固定コマを登録します"_s;
    case 2:
        return u"連続時間コマを登録します"_s;
    case 3:
        return u"同時展開コマを登録します"_s;
    case 4:
        return u"単独コマを登録します"_s;
    case 5:
        return u"時間割を仕上げます"_s;
    default:
        return u"メッセージ"_s;
    }
}

QString MakerTexts::StepRunning(int step)
{
    switch (step) {
    case 1:
        return u"講師と固定コマを埋め込み中..."_s;
    case 2:
        return u"連続コマを埋め込み中..."_s;
    case 3:
        return u"同時展開コマを埋め込み中..."_s;
    case 4:
        return u"単独授業コマを埋め込み中..."_s;
    case 5:
        return u"時間割を仕上げ中..."_s;
    default:
        return {};
    }
}

// Stopped wins over succeeded: a stopped step gets the stopped form whatever succeeded says. A
// failed step 5 gets its own ending because no timetable was finished; steps 1..4 share one. Step
// 2 succeeding gives work[1] followed by next[1], the step that comes after it.
QString MakerTexts::StepEnded(int step, bool succeeded, bool stopped)
{
    static const QStringList work{u"講師と固定コマの登録"_s, u"連続コマの登録"_s,
                                  u"同時展開コマの登録"_s, u"単独コマの登録"_s,
                                  u"時間割の仕上げ"_s};
    static const QStringList next{u"連続コマ"_s, u"同時展開"_s, u"単独コマ"_s, u"仕上げ"_s};
    // work has five entries, so this admits steps 1..5 and makes work[step - 1] valid; next has
    // four, read only for steps below 5.
    if (step < 1 || step > work.size())
        return {};
    const QString what = work[step - 1];
    if (stopped)
        return what + u"を中止しました。"_s;
    if (!succeeded) {
        return what + (step == 5 ? u"が終わりました。時間割は完成しませんでした。"_s
                                 : u"が終わりました。入らなかったコマがあります。"_s);
    }
    if (step < 5)
        return what + u"が終わりました。次は「"_s + next[step - 1] + u"」です。"_s;
    return what + u"が終わりました。"_s;
}

QString MakerTexts::UnfixedConsecutiveLesson(const QString &code, int lesson)
{
    return code + u"の"_s + QString::number(lesson) +
           u"コマ目は曜日と時限が固定されていないため、連続コマとして登録しませんでした。"_s;
}

// With nothing blocked the text is the plain request; otherwise each blocked entry follows on its
// own line.
QString MakerTexts::CheckConsecutiveBecause(const QStringList &blocked)
{
    if (blocked.isEmpty())
        return CheckConsecutive();
    return CheckConsecutive() + u'\n' + blocked.join(u'\n');
}

QString MakerTexts::CompletionSearching(int seconds)
{
    return u"仕上げ: 探索中... "_s + QString::number(seconds) + u" 秒"_s;
}

// A gain of zero or less leaves out the figures and the gain and shows only the seconds.
QString MakerTexts::Optimizing(long gained, int figures, int seconds)
{
    if (gained <= 0)
        return u"仕上げ: 時間割を改善中... "_s + QString::number(seconds) + u" 秒"_s;
    // The placeholders are filled in order: %1 takes figures, %2 takes gained and %3 takes
    // seconds.
    return u"仕上げ: 時間割を改善中... 違反 %1 件 (評価 %2 改善) %3 秒"_s.arg(figures)
        .arg(gained)
        .arg(seconds);
}

QString MakerTexts::CompletionTeacherCount(const QString &teacher, int lessons, int open)
{
    return u"教員 "_s + teacher + u": 授業 "_s + QString::number(lessons) +
           u" コマに対し、入れられる時限が "_s + QString::number(open) + u" コマしかありません。"_s;
}

QString MakerTexts::CompletionClassCount(const QString &classCode, int lessons, int open)
{
    return u"クラス "_s + classCode + u": 授業 "_s + QString::number(lessons) +
           u" コマに対し、空いている時限が "_s + QString::number(open) + u" コマしかありません。"_s;
}

QString MakerTexts::CompletionRoomCount(const QString &room, int lessons, int open)
{
    return u"教室 "_s + room + u": 授業 "_s + QString::number(lessons) +
           u" コマに対し、使える時限が "_s + QString::number(open) + u" コマしかありません。"_s;
}

QString MakerTexts::CompletionTooFewPeriods(const QString &lesson, int lessons, int possible)
{
    return lesson + u": "_s + QString::number(lessons) + u" コマ必要ですが、入れられる時限が "_s +
           QString::number(possible) + u" コマしかありません。"_s;
}

QString MakerTexts::CompletionFixedClash(const QString &first, const QString &second,
                                         const QString &when, const QStringList &shared)
{
    return first + u" と "_s + second + u": 固定時間の "_s + when + u" に "_s +
           shared.join(u"、"_s) + u" が重なっています。"_s;
}

QString MakerTexts::CompletionFixedBlocked(const QString &group, const QString &when,
                                           const QStringList &busy)
{
    return group + u": 固定時間の "_s + when + u" は "_s + busy.join(u"、"_s) +
           u" の動かせない予定と重なっています。"_s;
}

QString MakerTexts::CompletionOutOfTime(int seconds)
{
    return QString::number(seconds) +
           u" 秒以内に時間割を完成できませんでした。制限時間を延ばして再実行して下さい。"_s;
}

// Without any names the sentence speaks of all the conditions at once instead of listing them.
QString MakerTexts::CompletionConflict(const QStringList &names)
{
    if (names.isEmpty())
        return u"全ての条件を同時に満たす時間割はありません。"_s;
    return u"次の条件を同時に満たす時間割はありません: "_s + names.join(u"、"_s);
}

QString MakerTexts::CompletionSpacingBroken(int subjects)
{
    // The text starts with a space, like CompletionRelaxed.
    return u" 2単位科目 "_s + QString::number(subjects) + u" 件は間隔の条件を満たせませんでした"_s;
}

QString MakerTexts::CompletionDone(int lessons, int kept)
{
    return u"成功！ ("_s + QString::number(lessons) + u" コマ中 "_s + QString::number(kept) +
           u" コマはそのまま)"_s;
}

QString MakerTexts::SingleLessonsRemain(int lessons, bool completionFollows)
{
    // The lesson count is the same in both forms; completionFollows only chooses whether the text
    // says the completion stage will place them or asks the user to run it.
    if (completionFollows)
        return QStringLiteral("残り%1コマは仕上げで入れます。").arg(lessons);
    return QStringLiteral("%1コマが入っていません。仕上げで入れてください。").arg(lessons);
}

} // namespace soranowa
