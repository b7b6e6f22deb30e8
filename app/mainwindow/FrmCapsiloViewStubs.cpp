#include "app/mainwindow/FrmCapsilo.h"

void FrmCapsilo::ShowEditorView() { }

void FrmCapsilo::ShowCaptureView() { }

void FrmCapsilo::Delete_Makro() { }
