#pragma once

#include <functional>

class QWidget;

namespace soranowa {

class AppContext;
class PrintJob;

// Several tables printed as one document, each from a new page (the timetables of the chosen
// classes or rooms): the print settings dialog once, for the first table's shape, then each
// table shaped, filled and printed. One document keeps every table: a PDF file is not
// written over by the next one. False when the user cancelled or printing failed (a failure
// has been shown). *pages gets the pages printed.
bool printGridSeries(AppContext &ctx, int count,
                     const std::function<void(int index, PrintJob &job)> &shape,
                     const std::function<void(int index, PrintJob &job)> &fill,
                     QWidget *parent = nullptr, int *pages = nullptr);

} // namespace soranowa
