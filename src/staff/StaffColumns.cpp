/*
 * Gives each staff grid column its heading and preset width. Columns 0..24 come from one fixed
 * table, and the 120 assignment columns from a six-entry table repeated for each assignment. Every
 * other column gets an empty heading and width 0.
 */
#include "staff/StaffColumns.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace soranowa::StaffCol {

namespace {

struct ColumnLayout
{
    QString heading;
    int width;
};

// Columns 0..24; the assignment columns repeat.
const std::array<ColumnLayout, 25> &fixedColumns()
{
    // Built once on the first call; entries with width 0 are the hidden columns.
    static const std::array<ColumnLayout, 25> columns{{
        {QString(), 0},     {u"NO"_s, 4},       {u"ID"_s, 5},     {u"氏名"_s, 13},
        {u"ﾌﾘｶﾅ"_s, 10},    {u"性別"_s, 3},     {u"教科"_s, 3},   {u"教科名"_s, 7},
        {u"職"_s, 3},       {u"職名"_s, 9},     {u"分掌"_s, 3},   {u"分掌名"_s, 9},
        {u"分担"_s, 7},     {u"着任年月"_s, 8}, {u"〒"_s, 9},     {u"住所"_s, 30},
        {u"電話"_s, 13},    {u"部活1"_s, 15},   {u"部活2"_s, 15}, {u"部活3"_s, 15},
        {u"部活4"_s, 15},   {QString(), 0},     {QString(), 0},   {QString(), 0},
        {u"持時間数"_s, 9},
    }};
    return columns;
}

const std::array<ColumnLayout, AssignWidth> &assignColumns()
{
    static const std::array<ColumnLayout, AssignWidth> columns{{
        {u"組"_s, 4},
        {u"連続"_s, 0},
        {QString(), 0},
        {u"科目"_s, 5},
        {u"場所"_s, 0},
        {u"単位"_s, 0},
    }};
    return columns;
}

const ColumnLayout *layoutOf(int col)
{
    if (col >= 0 && col < Assign)
        return &fixedColumns()[col];
    if (col >= Assign && col <= LastAssign)
        return &assignColumns()[(col - Assign) % AssignWidth];
    // Columns 145 and 146 fall here, so they read as hidden.
    return nullptr;
}

} // namespace

QString heading(int col)
{
    const ColumnLayout *s = layoutOf(col);
    return s ? s->heading : QString();
}

int presetWidth(int col)
{
    const ColumnLayout *s = layoutOf(col);
    return s ? s->width : 0;
}

} // namespace soranowa::StaffCol
