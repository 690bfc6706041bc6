// Makes the screen tests run inside a QApplication.

#include <QApplication>

#include <memory>

namespace soranowa::test {
extern std::unique_ptr<QCoreApplication> (*makeApplication)(int &, char **);

namespace {
const bool registered = [] {
    makeApplication = [](int &argc, char **argv) -> std::unique_ptr<QCoreApplication> {
        return std::make_unique<QApplication>(argc, argv);
    };
    return true;
}();
} // namespace
} // namespace soranowa::test
