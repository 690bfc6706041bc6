/*
 * Checks, in order, the stop flag, a win by the rival search, and the time limit; each one sets
 * its own flag so callers can tell why the search ended.
 */
#include "maker/CompletionBudget.h"

#include "maker/MakerTexts.h"
#include "maker/MakerWorkspace.h"

namespace soranowa::completion {

bool Budget::terminate()
{
    if (m_work.StopFlag()) {
        stopped = true;
        return true;
    }
    if (m_otherWon.load()) {
        cancelled = true;
        return true;
    }
    const qint64 ms = m_clock.elapsed();
    if (ms >= m_limitMs) {
        outOfTime = true;
        return true;
    }
    // Refreshes the searching label at most once per elapsed second.
    if (m_showsTime && ms / 1000 != m_shown) {
        m_shown = ms / 1000;
        m_work.setLabel2(MakerTexts::CompletionSearching(static_cast<int>(m_shown)));
    }
    return false;
}

} // namespace soranowa::completion
