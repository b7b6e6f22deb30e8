#pragma once

// True from just before FrmMind is shown until it closes: its callers set it
// and wait while it holds, the dialog clears it whenever it closes.
inline bool MindDialogOpen = false;
