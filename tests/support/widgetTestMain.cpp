#include "TestSandbox.h"

#include <QApplication>

#include <gtest/gtest.h>

// Windows need an application with widgets; the tests draw offscreen.
int main(int argc, char** argv)
{
    bk::test::TestSandbox sandbox(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return sandbox.runAllTests();
}
