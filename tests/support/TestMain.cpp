// The main() of every test program: a QApplication when a display platform is
// set (widget tests run offscreen), else a QCoreApplication.
#include <QCoreApplication>
#include <QLibrary>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <memory>

namespace ivra::test {
// Defined weak so that widget tests can supply a QApplication factory.
__attribute__((weak)) std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv);
} // namespace ivra::test

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<QCoreApplication> app;
    if (ivra::test::makeApplication) {
        app = ivra::test::makeApplication(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    return RUN_ALL_TESTS();
}
