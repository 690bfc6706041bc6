/*
 * Keeps one program-wide map from screen id to opener; providing an id again replaces its opener,
 * and opening an id that has none only returns false.
 */
#include "ui/screens/ScreenLinks.h"

namespace soranowa {

ScreenLinks &ScreenLinks::instance()
{
    static ScreenLinks links;
    return links;
}

void ScreenLinks::provide(ScreenId id, Opener opener)
{
    m_openers[id] = std::move(opener);
}

void ScreenLinks::withdraw(ScreenId id)
{
    m_openers.erase(id);
}

bool ScreenLinks::has(ScreenId id) const
{
    return m_openers.count(id) > 0;
}

bool ScreenLinks::open(ScreenId id, QWidget *parent, const ScreenRequest &request) const
{
    const auto it = m_openers.find(id);
    if (it == m_openers.end())
        return false;
    it->second(parent, request);
    return true;
}

} // namespace soranowa
