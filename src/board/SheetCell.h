#pragma once

#include <QString>

#include <cstdint>

namespace soranowa {

struct SystemSettings;

// Background of a cell of the board or of a view.
enum class CellBackground
{
    Plain,  // the grid's ordinary background
    Shaded, // the grey of fixed cells: the board's label rows
    Grade,  // GradeColor(colorIndex)
    Subject // KyoukaColor(colorIndex)
};

// One cell as a screen renders it: the text and how it is coloured. The colour value is the
// settings' Windows colour (0x00BBGGRR), resolved when the cell was filled.
struct SheetCell
{
    QString text;
    CellBackground background = CellBackground::Plain;
    int colorIndex = 0;
    int32_t color = 0;
    bool bold = false;

    bool isEmpty() const { return text.isEmpty(); }
};

// The background of a grade (1..3) or a subject area (0..20); Plain for an index outside
// the list or a colour never set (0), which the program shows as the ordinary background.
SheetCell gradeShaded(const SystemSettings &settings, int grade, const QString &text = {});
SheetCell subjectShaded(const SystemSettings &settings, int kyouka, const QString &text = {});

} // namespace soranowa
