/*
 * Builds display cells whose background comes from the settings' grade or subject-area colour
 * tables; an index outside the accepted range or a colour of 0 leaves the cell Plain, carrying
 * only its text.
 */
#include "board/SheetCell.h"

#include "data/Settings.h"

namespace soranowa {

SheetCell gradeShaded(const SystemSettings &settings, int grade, const QString &text)
{
    SheetCell cell{text};
    // For example, grade 2 with a nonzero GradeColor[2] gives a Grade cell with colorIndex 2 and
    // that colour, while grade 4 stays Plain.
    if (grade >= 1 && grade <= 3 && settings.GradeColor[grade] != 0) {
        cell.background = CellBackground::Grade;
        cell.colorIndex = grade;
        cell.color = settings.GradeColor[grade];
    }
    return cell;
}

SheetCell subjectShaded(const SystemSettings &settings, int kyouka, const QString &text)
{
    SheetCell cell{text};
    if (kyouka >= 0 && kyouka <= kListSize && settings.KyoukaColor[kyouka] != 0) {
        cell.background = CellBackground::Subject;
        cell.colorIndex = kyouka;
        cell.color = settings.KyoukaColor[kyouka];
    }
    return cell;
}

} // namespace soranowa
