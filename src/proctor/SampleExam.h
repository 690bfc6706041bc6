#pragma once

#include <QString>

namespace soranowa {

class AppContext;

// Gets the first exam of a freshly written demo school ready for proctoring: room texts for
// every class, the exam file with five days of three periods in every class room (two on the last
// day) and dated days in the coming May. Kantoku.Dat stays empty.
bool setUpSampleExam(AppContext &ctx, QString *error = nullptr);

} // namespace soranowa
