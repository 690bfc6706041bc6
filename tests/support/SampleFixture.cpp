/*
 * Generates a demo school from a preset and seed, writes it into a temporary folder used as the
 * program folder, and rebuilds the Store indexes. Any failure ends the test binary through qFatal.
 * plantSolution then overwrites the timetable records with the generated solution.
 */
#include "support/SampleFixture.h"

#include "data/Settings.h"
#include "sample/SampleWriter.h"

namespace soranowa::test {

SampleFixture::SampleFixture(SamplePreset preset, uint64_t seed)
    : m_ctx(std::make_unique<AppContext>())
{
    if (!m_dir.isValid())
        qFatal("SampleFixture: no temporary folder");
    QString error;
    if (!generateSampleSchool({preset, seed}, &m_school, &error))
        qFatal("SampleFixture: %s", qPrintable(error));
    m_ctx->ProgDir = withTrailingSlash(m_dir.path());
    if (!writeSampleSchool(*m_ctx, m_school, false, &error))
        qFatal("SampleFixture: %s", qPrintable(error));
    m_ctx->store.rebuildIndexes();
}

void SampleFixture::plantSolution()
{
    // Solution entry n - 1 goes to timetable record n.
    for (int id = 1; id <= static_cast<int>(m_school.solution.size()); ++id)
        m_ctx->store.writeTable(id, m_school.solution[id - 1]);
}

QString SampleFixture::folder() const
{
    return m_ctx->ProgDir;
}

} // namespace soranowa::test
