#include "StartUp.h"

int main(int argc, char** argv)
{
    return bk::runProgram(argc, argv);
}
