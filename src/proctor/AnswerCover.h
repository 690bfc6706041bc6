#pragma once

#include "proctor/Proctoring.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace soranowa {

class PrintSurface;
class TantouList;
struct PrintSettings;

// One row of the cover table: one exam room of the chosen grade.
struct CoverRow
{
    QString cls;     // 組: the class part of the room text
    QString enrol;   // 在籍
    QString leave;   // 休学
    QString place;   // 受験場所
    QString proctor; // 監督者
    bool print = false;
    QString teacher;     // 担当者
    bool setter = false; // 出題: this row's teacher set the questions
};

// The rooms of grade g (1..3) in the room view, with their proctors in the given day and
// period, enrolment from the settings and the place to print.
QList<CoverRow> coverRows(const Proctoring &book, const Proctoring::RoomView &view, int grade,
                          int day, int period);

// A teacher text of the class-by-teacher list as the cover shows it: cleaned, without the
// group letter in front.
QString coverTeacherName(const QString &text);
// The teacher cell after choosing a subject: replaced, or with append the new name after a
// "/" unless it is already there.
QString mergeTeacher(const QString &cell, const QString &teacher, bool append);

// Subjects of the class-by-teacher list as built (its shown rows), in order.
QStringList coverSubjects(const TantouList &list);
// Puts the teachers of the subject into the rows, each row by its class number (rows of a
// room without one, such as a selection room, get nothing).
void applySubjectTeachers(QList<CoverRow> &rows, const TantouList &list, const QString &subject,
                          bool append);
// Marks row i as the question setter's (or clears it when it was); the setter's name.
QString toggleSetter(QList<CoverRow> &rows, int i);

// Binding choices: corner 0 = none, 1 左上を .. 4 左下を; binding 0 綴じて下さい, 1 綴じない.
QStringList bindingCorners();
QStringList bindingChoices();
// The binding that goes with a newly chosen corner, and the corner with a chosen binding.
int bindingForCorner(int corner);
int cornerForBinding(int binding, int corner);

// Narrow letters, digits, signs, blanks and half-width katakana to their full-width forms.
QString toWide(const QString &text);

// The notice text as the cover prints it: at most five lines of 60 columns, a line never
// starting with a punctuation mark; empty lines are left out.
QStringList noticeLines(const QString &text);

// Everything printed on one cover.
struct CoverPage
{
    QString title;
    QString subject;
    QString setter;
    QString teacher;
    QString dateText;   // the day's date text
    QString periodText; // 第 p 校時
    QString duration;   // minutes
    int grade = 1;
    QString cls;
    QString place;
    QString enrol;
    QString leave;
    QString proctor;
    QString corner;
    QString binding;
    QString notices;
};

// Draws one cover on the current page of the surface (one print job per cover).
void drawAnswerCover(PrintSurface &surface, const PrintSettings &settings, const CoverPage &page);

// Every cover on its own page of one surface (the command line's PDF); the number of pages.
int drawAnswerCovers(PrintSurface &surface, const PrintSettings &settings,
                     const QList<CoverPage> &pages);

// The print settings a cover job starts from: B5 portrait, 12 points, left margin 8.
void presetCoverSettings(PrintSettings &settings);

} // namespace soranowa
