/*
 * Adapts the main window's state and its capture view to the two interfaces the mail windows use.
 * Options and accounts are read from the state afresh on each call, while pane, progress and
 * layout calls pass straight to the view. Both are held by reference and must outlive this object.
 */
#pragma once

#include "app/delivery/MailAccounts.h"
#include "app/mainwindow/MainWindowState.h"
#include "app/profiles/MakroState.h"
#include "app/profiles/clsMakro.h"
#include "app/profiles/run/CaptureView.h"

// The main window as the mail windows see it: the global mail options and
// the current profile's account, the data folder, and its status panes.
class MainWindowMail : public MailAccounts, public MailStatusBar {
public:
    MainWindowMail(const MainWindowState& main, CaptureView& view)
        : main_(main)
        , view_(view)
    {
    }

    int16_t GlobalEMail() const override { return main_.Settings.GlobalEMail; }
    MailAccount GlobalAccount() const override
    {
        const GlobalSettings& s = main_.Settings;
        return { s.SMTPServer, s.SMTPUser, s.SMTPPass, s.SMTPEMail, s.SMTPRealName };
    }
    MailAccount ProfileAccount() const override
    {
        // A current profile must exist by now, as CurrentMakro is dereferenced here.
        const clsMakro& m = *main_.Makros.CurrentMakro;
        // The order is that of MailAccount's fields; SMTPEMailName fills the place that SMTPEMail
        // has in the global account.
        return { m.SMTPServer, m.SMTPUser, m.SMTPPass, m.SMTPEMailName, m.SMTPRealName };
    }
    std::string DataFolder() const override { return main_.Settings.DataFolder; }

    void PaneStatus(const std::string& text) override { view_.PaneStatus(text); }
    void ProgressRange(int32_t minimum, int32_t maximum) override { view_.ProgressRange(minimum, maximum); }
    void ProgressValue(int32_t value) override { view_.ProgressValue(value); }
    void RecalcLayout() override { view_.RecalcLayout(); }

private:
    const MainWindowState& main_;
    CaptureView& view_;
};
