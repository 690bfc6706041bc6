#pragma once

#include "data/Records.h"

#include <map>
#include <QString>
#include <QStringList>

namespace soranowa {

class Store;
struct SystemSettings;

// The school's lesson entries and groups as one tab-separated text with a heading line, for
// moving a lesson list in from a spreadsheet and out again. Three kinds of row:
//   授業      a teacher's entry: 教員番号, 教員名, 番号 (1..20), 組, 科目名, 単位, 教室, 連続, 予備
//   同時展開  a group: 組, 科目名 (the group's name), 単位, 連続, 対象クラス (1,2,10),
//             固定時間 (ten places such as 月1,水3,,...), 背景色, メモ
//   展開授業  a parallel lesson of a group: 組, 番号 (1..15), 教員番号, 教員名, 科目名, 教室
namespace LessonTransfer {

QString headingLine();

// Every teacher's entries and every group that is not blank, in record order.
QString exportText(const Store &store);

// What an import would write: the 100 staff records with their new entries and the 156
// groups, and the changes in words.
struct Plan
{
    std::map<int, MasterRec> masters; // every Master.Dat record in use, by record number
    std::map<int, TenkaiRec> groups;  // 1..156
    QStringList changes;
    int rows = 0; // rows of the text that are lessons, groups or parallel lessons
};

// Reads and checks the whole text. False with one message per bad line ("3行目: ...") in
// *errors; nothing is planned then.
bool plan(const Store &store, const SystemSettings &settings, const QString &text, Plan *plan,
          QStringList *errors);

// Writes the records of the plan that differ from the files, as one action: after a failed
// write every file is as it was and *error says why.
bool apply(Store &store, const Plan &plan, QString *error);

} // namespace LessonTransfer

} // namespace soranowa
