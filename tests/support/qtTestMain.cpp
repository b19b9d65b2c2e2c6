#include "TestSandbox.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

// The clients pump events between reads and QProcess starts the fakes, so
// the tests run with an application object.
int main(int argc, char** argv)
{
    bk::test::TestSandbox sandbox(argc, argv);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return sandbox.runAllTests();
}
