// Linked into widget tests (ivra_test ... LABEL gui): the test main then makes
// a QApplication, which runs offscreen under QT_QPA_PLATFORM=offscreen.
#include <QApplication>

#include <memory>

namespace ivra::test {
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv)
{
    return std::make_unique<QApplication>(argc, argv);
}
} // namespace ivra::test
