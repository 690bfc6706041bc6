#include "maker/MakerTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

QString MakerTexts::ConfirmStep(int step)
{
    switch (step) {
    case 1:
        return u"講師と固定コマを登録します。"_s;
    case 2:
        return u"連続コマを登録します。"_s;
    case 4:
        return u"単独コマを登録します。"_s;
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
    default:
        return {};
    }
}

QString MakerTexts::UnfixedConsecutiveLesson(const QString &code, int lesson)
{
    return code + u"の"_s + QString::number(lesson) +
           u"コマ目は曜日と時限が固定されていないため、連続コマとして登録しませんでした。"_s;
}

} // namespace soranowa
