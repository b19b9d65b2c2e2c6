/*
 * Runs tests without a Qt application object; the sandbox reads argv before InitGoogleTest strips
 * its flags.
 */
#include "TestSandbox.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    bk::test::TestSandbox sandbox(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return sandbox.runAllTests();
}
