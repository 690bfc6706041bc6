/*
 * Opens the data folder read-only and rejects an unknown staff number before the timetable is
 * loaded. The records, then the regular timetable, then the personal model over both are built,
 * and the model is pointed at one teacher.
 */
#include "cli/TeacherWeek.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {

bool TeacherWeek::open(const Invocation &inv, int staffId)
{
    if (!openContext(m_ctx, inv, Store::Access::Read))
        return false;
    ClassCodeSet(m_ctx.settings);
    m_records.emplace(m_ctx);
    if (m_records->IdIndex(staffId) == 0) {
        inv.err << u"職員番号 %1 の教員はいません。\n"_s.arg(staffId);
        return false;
    }
    m_timetable.emplace(m_ctx);
    m_model.emplace(*m_records, *m_timetable);
    m_model->listTeachers();
    m_model->showTeacher(staffId);
    return true;
}

} // namespace soranowa::cli
