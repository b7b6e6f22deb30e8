#include "app/mainwindow/CapsiloProgram.h"

int main()
{
    CapsiloProgram program;
    return program.run();
}
