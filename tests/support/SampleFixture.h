#pragma once

#include "core/AppContext.h"
#include "sample/SampleSchool.h"

#include <QTemporaryDir>

#include <memory>

namespace soranowa::test {

// A demo school of the sample generator, written into a temporary program folder and open.
class SampleFixture
{
public:
    SampleFixture(SamplePreset preset, uint64_t seed);
    SampleFixture(const SampleFixture &) = delete;
    SampleFixture &operator=(const SampleFixture &) = delete;

    AppContext &ctx() { return *m_ctx; }
    const SampleSchool &school() const { return m_school; }
    QString folder() const; // with a trailing "/"
    // Writes the planted timetable into Table.Dat: the school with every lesson in place.
    void plantSolution();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<AppContext> m_ctx;
    SampleSchool m_school;
};

} // namespace soranowa::test
