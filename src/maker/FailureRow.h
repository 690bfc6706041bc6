#pragma once

#include <QString>
#include <QStringList>

namespace soranowa {

// One row of the failure list (Sheet): a single-class lesson step 4 could not place, and what
// the adjustment pass made of it.
struct FailureRow
{
    int record = 0;      // REC: Master.Dat record of the teacher
    int no = 0;          // NO: running number
    QString teacher;     // 教員
    QString classCode;   // ｸﾗｽ
    int room = 0;        // 教室
    QString subject;     // 科目
    int day = 0;         // 曜: a free day of the class, 0 = none (given by the adjustment pass)
    int period = 0;      // 限
    QString result;      // ox: "o", "oo", "oo-", "ooo" placed; "x", "xx", "xxx" not placed
    bool hidden = false; // the adjustment pass placed it

    bool placed() const { return result.contains(u'o'); }

    static QStringList headers()
    {
        return {QStringLiteral("REC"), QStringLiteral("NO"),   QStringLiteral("教員"),
                QStringLiteral("ｸﾗｽ"), QStringLiteral("教室"), QStringLiteral("科目"),
                QStringLiteral("曜"),  QStringLiteral("限"),   QStringLiteral("ox")};
    }
};

} // namespace soranowa
