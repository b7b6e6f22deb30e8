/*
 * Joins the arguments with single spaces into one command line and runs the program.
 */
#include "app/mainwindow/CapsiloProgram.h"

#include <string>

int main(int argc, char** argv)
{
    CapsiloProgram program;
    for (int i = 1; i < argc; ++i)
        program.mainWindow.CommandLine += (i > 1 ? " " : "") + std::string(argv[i]);
    return program.run();
}
