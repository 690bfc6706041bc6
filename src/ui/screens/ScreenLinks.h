#pragma once

#include <QString>

#include <functional>
#include <map>
#include <memory>

class QWidget;

namespace soranowa {

class TimetableSource;

// The screens one work area asks another to open. A work area never includes the screens of
// another one; the program's roof provides an opener for each id when it starts, and a screen
// asks for it by id (its menu entry stays disabled while nothing provides it).
enum class ScreenId
{
    Board,         // frmTable / frmTable2 (special)
    LessonEntry,   // frmIn
    LessonCard,    // frmCard
    Groups,        // frmKamoku / frmKamoku2 (special events)
    Meetings,      // frmMeeting
    SubjectRename, // frmKamokuRename
    Personal,      // frmKohyou / frmKohyou2
    TantouList,    // frmTantou
    ClassOverview, // frmClass / frmClass2
    ClassWeek,     // frmKumi / frmKumi2
    RoomOverview,  // frmRoom / frmRoom2
    RoomWeek,      // frmExRoom / frmExRoom2
    Maker,         // frmAuto
    Checker,       // frmKensaku
    SpecialImport, // frmTrs
    SpecialStore,  // the special-timetable list of the main menu
    Proctor,       // frmKantoku
    GradeDuties,   // frmPerson2
    AnswerCovers,  // frmAnswer
};

// What the asking screen already knows; each opener reads the fields it needs.
struct ScreenRequest
{
    // The special timetable to show instead of the regular week; none for the regular one.
    // The screen that has it open hands it on, so the screen opened works on the same one.
    std::shared_ptr<TimetableSource> special;
    int teacherId = 0; // staff number (Table.Dat record), 0 = none
    int grade = 0;
    int classNo = 0;
    int room = 0;
    int slot = 0;
    QString code; // a lesson code such as 1-3 or 2-#A
};

class ScreenLinks
{
public:
    using Opener = std::function<void(QWidget *parent, const ScreenRequest &request)>;

    // The one registry of the program.
    static ScreenLinks &instance();

    void provide(ScreenId id, Opener opener);
    void withdraw(ScreenId id);
    bool has(ScreenId id) const;
    // Opens the screen; false when nothing provides it.
    bool open(ScreenId id, QWidget *parent, const ScreenRequest &request = {}) const;

private:
    std::map<ScreenId, Opener> m_openers;
};

} // namespace soranowa
