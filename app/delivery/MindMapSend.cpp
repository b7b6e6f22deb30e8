#include "app/delivery/MindMapSend.h"

#include "app/delivery/OfficeTargets.h"
#include "app/dialogs/MindInsertDialog.h"
#include "platform/ui/Application.h"

void SendToMindMap(MindInsertDialog& FrmMind, bool& MindDialogOpen, int16_t& MindInsert,
    OfficeTargets& office, const std::string& file)
{
    struct Reset {
        int16_t& mode;
        ~Reset() { mode = 0; }
    } reset { MindInsert };
    MindDialogOpen = true;
    FrmMind.Show(MindInsert);
    const bool answered = platform::ui::DoEventsWhile([&MindDialogOpen] { return MindDialogOpen; });
    if (answered && MindInsert != MindInsertDialog::kCancel)
        office.SendToMindManager(MindInsert, file);
}
