/*
 * Carries out what the dialogs ask of the main window by passing each call on: settings go to the
 * state object, the rest to the form. A dialog changes a setting in two steps: it sets the field
 * through the reference from Settings(), then calls WriteSetting, which stores whatever the field
 * holds at that moment. Form and state are held by reference and must outlive this object.
 */
#include "app/mainwindow/MainWindowOfDialogs.h"

#include "app/controls/button/Button.h"
#include "app/controls/common/gdxLabel.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "app/mainwindow/MainWindowState.h"
#include "app/mainwindow/ModGlobalSettings.h"
#include "platform/forms/ComboBox.h"

GlobalSettings& MainWindowOfDialogs::Settings()
{
    return state_.Settings;
}

bool MainWindowOfDialogs::WriteSetting(std::string_view name)
{
    return ModGlobalSettings::WriteSetting(state_.Settings, name);
}

int16_t MainWindowOfDialogs::MakroButtonCount() const
{
    return static_cast<int16_t>(main_.MButton.Count());
}

void MainWindowOfDialogs::PressMakroButton(int16_t index, bool pressed)
{
    main_.MButton(index).Let(&ButtonProps::Value, pressed);
}

void MainWindowOfDialogs::AddGroupLabel(const std::string& caption)
{
    main_.ProfileButtons().AddGroupLabel(caption);
}

void MainWindowOfDialogs::OutputFolderCaption(const std::string& caption)
{
    if (main_.LAusgabe)
        main_.LAusgabe->letProperty("Caption", caption);
}

void MainWindowOfDialogs::SelectFormat(int16_t position)
{
    if (main_.CoFormat)
        main_.CoFormat->ListIndex(position);
}

void MainWindowOfDialogs::SelectQuality(int16_t position)
{
    if (main_.CoQuality)
        main_.CoQuality->ListIndex(position);
}

void MainWindowOfDialogs::ShowShadow(bool on)
{
    if (main_.BShadow)
        main_.BShadow->Let(&ButtonProps::Value, on);
}

void MainWindowOfDialogs::ShowEffect(bool on)
{
    if (main_.bEffekt)
        main_.bEffekt->Let(&ButtonProps::Value, on);
}

void MainWindowOfDialogs::SetColors()
{
    main_.SetColors();
}

void MainWindowOfDialogs::ActivateHotkeys()
{
    main_.ActivateHotkeys();
}

void MainWindowOfDialogs::ShowHotKeyInPane()
{
    main_.ShowHotKeyInPane();
}

bool& MainWindowOfDialogs::AddWatermark()
{
    // main_.State is the form's own state, not the state_ member that holds the settings. The
    // caller gets the field itself, so an assignment to the result changes the form's value.
    return main_.State.AddWatermark;
}

int16_t& MainWindowOfDialogs::MindInsert()
{
    return main_.State.MindInsert;
}

platform::ole::Picture MainWindowOfDialogs::Picture(std::string_view array, int16_t index) const
{
    return main_.pictureOf(array, index);
}
