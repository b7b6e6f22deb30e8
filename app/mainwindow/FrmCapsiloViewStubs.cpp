#include "app/mainwindow/FrmCapsilo.h"

// Comes with the profile panel.
void FrmCapsilo::Delete_Makro() { }
