#pragma once

#include <QString>
#include <QStringList>

namespace soranowa {

// The maker's own words: messages, questions and progress texts, exactly as the user sees them.
struct MakerTexts
{
    // Step confirmations and the step message (Label6) of each step.
    static QString ConfirmStep(int step);
    static QString StepChosen(int step);
    static QString StepRunning(int step);
    // The step message once a step has ended: done, given up, or stopped.
    static QString StepEnded(int step, bool succeeded, bool stopped);
    static QString Notice()
    {
        return QStringLiteral("[注意] 上のメニューの左から順に処理をして下さい");
    }

    static QString Running() { return QStringLiteral("実行中..."); }
    static QString Success() { return QStringLiteral("成功！"); }
    static QString Initialising() { return QStringLiteral("授業データ初期化中..."); }
    static QString Processing() { return QStringLiteral("処理中..."); }
    static QString Adjusting() { return QStringLiteral("修正中....."); }
    // Step 3: the pass number followed by this.
    static QString PassSuccess() { return QStringLiteral("回目で成功！"); }

    static QString CheckLecturers() { return QStringLiteral("講師コマの点検をして下さい。"); }
    static QString CheckLecturersOrRestart()
    {
        return QStringLiteral("講師コマの点検をするか、初めから作成しなおして下さい。");
    }
    static QString CheckFixed() { return QStringLiteral("固定コマの点検をして下さい。"); }
    // A group code followed by one of these: a message box, or the progress text.
    static QString NotPlacedBox() { return QStringLiteral("が入りませんでした。"); }
    static QString NotPlacedLabel() { return QStringLiteral("が入りませんでした"); }
    static QString CheckConsecutive() { return QStringLiteral("連続コマの点検をして下さい。"); }
    // The same, followed by the pair that found no place and what blocks each of its starts.
    static QString CheckConsecutiveBecause(const QStringList &blocked);
    static QString StartFromLecturers() { return QStringLiteral("講師コマから始めて下さい。"); }
    static QString ContinueQuestion() { return QStringLiteral("続行しますか。"); }
    // The number of unplaced lessons followed by this.
    static QString AcceptQuestionTail()
    {
        return QStringLiteral("人だけコマ入れが出来ませんでした。終了しますか？");
    }
    // Step 4 ended with lessons still to place: how many, and where they go.
    static QString SingleLessonsRemain(int lessons, bool completionFollows);
    // The completion stage ("仕上げ").
    static QString CompletionPreparing() { return QStringLiteral("仕上げ: 条件を組み立て中..."); }
    static QString CompletionSearching(int seconds);
    // The week is being improved: how far the weighed figures came down, the figures' sum now.
    static QString Optimizing(long gained, int figures, int seconds);
    static QString CompletionWriting() { return QStringLiteral("仕上げ: 書き込み中..."); }
    static QString CompletionExplaining()
    {
        return QStringLiteral("仕上げ: 原因を調べています...");
    }
    static QString CompletionImpossible() { return QStringLiteral("時間割を完成できません。"); }
    static QString CompletionRefused()
    {
        return QStringLiteral("この条件では時間割を作成できないため、何も変更しませんでした。");
    }
    static QString CompletionTeacherCount(const QString &teacher, int lessons, int open);
    static QString CompletionClassCount(const QString &classCode, int lessons, int open);
    static QString CompletionRoomCount(const QString &room, int lessons, int open);
    static QString CompletionTooFewPeriods(const QString &lesson, int lessons, int possible);
    static QString CompletionFixedClash(const QString &first, const QString &second,
                                        const QString &when, const QStringList &shared);
    static QString CompletionFixedBlocked(const QString &group, const QString &when,
                                          const QStringList &busy);
    static QString CompletionOutOfTime(int seconds);
    static QString CompletionConflict(const QStringList &names);
    // Names of what a conflict involves.
    static QString CompletionTeacher(const QString &name) { return u"教員 " + name; }
    static QString CompletionClass(const QString &code) { return u"クラス " + code; }
    static QString CompletionRoom(const QString &room) { return u"教室 " + room; }
    static QString CompletionFixedPlacement(const QString &code, const QString &when)
    {
        return u"固定コマ " + code + u' ' + when;
    }
    static QString CompletionDone(int lessons, int kept);
    static QString CompletionRepairing()
    {
        return QStringLiteral("仕上げ: 2単位科目の間隔を直しています...");
    }
    static QString CompletionSpacingBroken(int subjects);
    static QString CompletionRelaxed()
    {
        return QStringLiteral(" 1日の授業数・同じクラスの同日授業の条件は一部満たせませんでした");
    }

    // A fixed consecutive group lesson without a day and period of its own.
    static QString UnfixedConsecutiveLesson(const QString &code, int lesson);
};

} // namespace soranowa
