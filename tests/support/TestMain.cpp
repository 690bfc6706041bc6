// Entry point of every test binary. A QApplication is made when the binary links the
// widgets (screen tests); engine tests get a QCoreApplication.

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace soranowa::test {
// Set by the screen test support to create the widgets application instead.
std::unique_ptr<QCoreApplication> (*makeApplication)(int &, char **) = nullptr;
} // namespace soranowa::test

int main(int argc, char **argv)
{
    // Test discovery runs the binary without the test environment, so set it here.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Order of writes is what the tests check; waiting for the disk adds only time.
    if (qEnvironmentVariableIsEmpty("SORANOWA_NO_SYNC"))
        qputenv("SORANOWA_NO_SYNC", "1");
    // Fixtures build their schools record by record: each write is journalled but not kept
    // in the history, which a test of undo turns back on (and the command line keeps).
    if (qEnvironmentVariableIsEmpty("SORANOWA_HISTORY"))
        qputenv("SORANOWA_HISTORY", "0");
    std::unique_ptr<QCoreApplication> app = soranowa::test::makeApplication
                                                ? soranowa::test::makeApplication(argc, argv)
                                                : std::make_unique<QCoreApplication>(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
