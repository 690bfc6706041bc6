#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace soranowa {

class AppContext;

// The school's timetables as a static web site for the intranet: an index (school, school
// year, links), a page per teacher, class and room of the regular timetable and of each
// special timetable, linked to each other (a teacher's lesson to its class and room, a class's
// lesson to its teacher), a style sheet that also prints, readable on a phone, no script,
// UTF-8 with every text escaped.
class WebSite
{
public:
    struct Result
    {
        int pages = 0;
        QStringList specials; // the special timetables published
        QStringList skipped;  // special timetables that could not be read, with the reason
    };
    // step, of steps: for a progress bar.
    using Progress = std::function<void(int step, int steps)>;

    explicit WebSite(AppContext &ctx) : m_ctx(ctx) {}

    // Writes the site into outDir. The new site is built beside it and put in place by
    // renaming, so the folder holds the old site or the new one, never half of one. A folder
    // that holds anything but a site published here is left alone and refused.
    bool publish(const QString &outDir, Result *result, QString *error,
                 const Progress &progress = {});

private:
    AppContext &m_ctx;
};

// Text for HTML: & < > " ' escaped.
QString htmlEscaped(const QString &text);

} // namespace soranowa
