// The small profile and option dialogs for a person to look at, in one
// picture (dialogs-small.png in the folder given as the argument): one row
// per skin, one column per dialog.
#include "app/dialogs/DialogContext.h"
#include "app/dialogs/FrmApplication.h"
#include "app/dialogs/FrmFolder.h"
#include "app/dialogs/FrmFolie.h"
#include "app/dialogs/FrmGifOptions.h"
#include "app/dialogs/FrmInfo.h"
#include "app/dialogs/FrmMind.h"
#include "app/dialogs/FrmOptionsPDF.h"
#include "app/foundation/FoundationState.h"
#include "app/foundation/FrmDialog.h"
#include "app/foundation/ModSkin.h"
#include "app/profiles/HeadlessProfilePanel.h"
#include "app/profiles/MakroState.h"
#include "platform/core/Locale.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/Forms.h"
#include "platform/ui/Application.h"
#include "tests/sheets/SheetSupport.h"
#include "tests/support/RecordedMainWindowServices.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every request to capture or change a profile does nothing here. It exists because DialogContext
// needs a CaptureRun, while the sheet only shows the dialogs.
class IdleRun : public CaptureRun {
public:
    explicit IdleRun(CaptureRunState& state)
        : CaptureRun(state)
    {
    }
    void ActivateCapture(int16_t) override { }
    void CaptureIt() override { }
    void SetMakro(int16_t&, int16_t, bool, const std::string&) override { }
    void SetMakroChanged(bool) override { }
    void Arrange_Makros() override { }
    void RestoreTrayIcon() override { }
    void StopCaptureTimer() override { }
};

QImage shot(platform::forms::Form& form)
{
    // Pending events must run first so that the form has laid itself out and painted. The picture
    // is taken before Unload, and unloading lets the next skin show the dialog afresh.
    capsilo::sheets::settle(50);
    QImage picture = form.window()->grab().toImage();
    form.Unload();
    return picture;
}

} // namespace

int main(int argc, char** argv)
{
    fs::path out, privateFolder;
    if (!capsilo::sheets::startSheet(argc, argv, "capsilo-dialogs-sheet", out, privateFolder))
        return 2;
    std::error_code ec;
    // The last argument 0 keeps a platform already set in the environment. It must precede
    // ensureApplication, as Qt reads the variable when the application is created.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::core::setUserLocale(platform::core::Locale::german());
    platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    platform::ui::ensureApplication();

    // Only the pictures leave the block below; the dialogs and their state are gone before the
    // sheet is put together.
    std::vector<std::vector<QImage>> rows;
    {
        // The order of these declarations matters: later objects are built from references to
        // earlier ones, and they are destroyed in reverse, so nothing outlives what it refers to.
        FoundationState state;
        state.LanguageFile = "german.dll";
        MakroState makros { state };
        HeadlessProfilePanel panel { makros };
        // The panel is built from makros and then handed back to it, so the link runs both ways
        // and can only be closed once both exist.
        makros.setPanel(panel);
        clsMakro& current = *makros.CurrentMakro;
        current.Folder = "/home/anna/Bilder/";
        current.ApplicationPath = "/usr/bin/gimp";
        current.FileGifOption1 = 1;
        current.FileGifOption2 = 2;
        DialogsState dialogs;
        CaptureRunState runState;
        IdleRun run { runState };
        RecordedMainWindowServices main;
        DialogContext context { state, makros, dialogs, run, main };
        FrmDialog fileDialog;
        FrmInfo info { context };
        FrmGifOptions gif { context };
        FrmFolder folder { context };
        FrmApplication application { context, fileDialog };
        FrmOptionsPDF pdf { context };
        FrmFolie slides { context };
        FrmMind mind { context };
        int16_t slide = 0;
        int16_t mode = 0;
        // One entry per column, left to right. The comma form runs Show first and then yields the
        // dialog. The return type must be written out, because a deduced one would be a copy of
        // the form and not a reference.
        const std::vector<std::function<platform::forms::Form&()>> shows = {
            [&]() -> platform::forms::Form& { return info.Show(), info; },
            [&]() -> platform::forms::Form& { return gif.Show(), gif; },
            [&]() -> platform::forms::Form& { return folder.Show(), folder; },
            [&]() -> platform::forms::Form& { return application.Show(), application; },
            [&]() -> platform::forms::Form& { return pdf.Show(), pdf; },
            [&]() -> platform::forms::Form& {
                slides.Show(4, slide, [](int32_t) {});
                return slides;
            },
            [&]() -> platform::forms::Form& {
                mind.Show(mode);
                return mind;
            },
        };
        for (int32_t skin :
            { ModSkin::SkinBlack, ModSkin::SkinBlue, ModSkin::SkinSilver, ModSkin::SkinAqua }) {
            // The skin has to be chosen and applied before the dialogs are shown, as each is
            // captured straight after its Show.
            state.SkinStyle = skin;
            ModSkin::ApplySkin(state.Skin, state.SkinStyle);
            std::vector<QImage> row;
            for (const auto& show : shows)
                row.push_back(shot(show()));
            rows.push_back(std::move(row));
        }
        platform::forms::UnloadAllForms();
    }
    // First pass, sizes only. A column is as wide as its widest picture in any skin, a row as high
    // as its tallest: widths of 300 and 320 in one column reserve 320. Starting both totals at
    // kGap leaves a margin on all sides.
    constexpr int kGap = 12;
    int width = kGap, height = kGap;
    std::vector<int> columnWidths(rows.front().size(), 0);
    for (const auto& row : rows) {
        int rowHeight = 0;
        for (size_t i = 0; i < row.size(); ++i) {
            columnWidths[i] = std::max(columnWidths[i], row[i].width());
            rowHeight = std::max(rowHeight, row[i].height());
        }
        height += rowHeight + kGap;
    }
    for (int w : columnWidths)
        width += w + kGap;
    QImage sheet(width, height, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so without this the gaps would show garbage.
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int y = kGap;
    for (const auto& row : rows) {
        // Second pass, advancing by the same widths, heights and gaps as the first; a change to
        // one has to be made in the other or pictures run off the sheet.
        int x = kGap, rowHeight = 0;
        for (size_t i = 0; i < row.size(); ++i) {
            painter.drawImage(x, y, row[i]);
            x += columnWidths[i] + kGap;
            rowHeight = std::max(rowHeight, row[i].height());
        }
        y += rowHeight + kGap;
    }
    painter.end();
    const fs::path file = out / "dialogs-small.png";
    // The result is kept rather than acted on at once, so the private folder is removed whether or
    // not the save worked. The file name is printed in both cases.
    const bool ok = sheet.save(QString::fromStdString(file.string()));
    std::printf("%s\n", file.c_str());
    fs::remove_all(privateFolder, ec);
    return ok ? 0 : 1;
}
