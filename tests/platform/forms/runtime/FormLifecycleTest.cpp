/*
 * Checks which events a form raises, and in which order, as it is loaded, shown, hidden and
 * unloaded. A Probe form appends a line to the fixture's log for each event, and the tests compare
 * the log or the positions of entries in it. Tests make their own forms instead of using a loaded
 * one, because loading is itself part of what they check. Painting arrives through the event loop,
 * so it has to be waited for.
 */
#include "platform/forms/Form.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Label.h"
#include "tests/support/GuiTest.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::forms;
using capsilo::test::waitFor;

namespace {

// Records its events; cancels when asked to.
class Probe : public Form {
public:
    // The log is kept by reference, so several probes can write into one sequence. It must outlive
    // them.
    explicit Probe(std::vector<std::string>& log, std::string name = "Probe")
        : Form(std::move(name))
        , log_(log)
    {
        StartUpPosition(vbStartUpManual);
    }
    // Copied into Cancel by the matching event; any nonzero value stops the unloading.
    int16_t cancelQuery = 0;
    int16_t cancelUnload = 0;
    Label* caption = nullptr;

protected:
    void createControls() override
    {
        log_.push_back(Name() + ":controls");
        caption = &add<Label>("LCaption");
    }
    void Form_Load() override { log_.push_back(Name() + ":Load"); }
    void Form_Resize() override { log_.push_back(Name() + ":Resize"); }
    void Form_Activate() override { log_.push_back(Name() + ":Activate"); }
    void Form_Paint() override { log_.push_back(Name() + ":Paint"); }
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) override
    {
        log_.push_back(Name() + ":QueryUnload " + std::to_string(UnloadMode));
        Cancel = cancelQuery;
    }
    void Form_Unload(int16_t& Cancel) override
    {
        log_.push_back(Name() + ":Unload");
        Cancel = cancelUnload;
    }

private:
    std::vector<std::string>& log_;
};

class FormLifecycle : public ::testing::Test {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
    // Runs after the forms local to the test body are destroyed.
    void TearDown() override { capsilo::test::flushDeletes(); }

    bool logged(const std::string& entry) const
    {
        return std::find(log.begin(), log.end(), entry) != log.end();
    }
    // A missing entry gives log.size(), which is past every real position. A Resize that never
    // came would therefore fail the comparison with Paint.
    size_t position(const std::string& entry) const
    {
        return std::find(log.begin(), log.end(), entry) - log.begin();
    }

    std::vector<std::string> log;
};

} // namespace

TEST_F(FormLifecycle, ShowLoadsThenResizesAndPaints_UnloadAsksFirst)
{
    Probe form(log);
    EXPECT_FALSE(form.Loaded());
    form.Show();
    ASSERT_TRUE(waitFor([&] { return logged("Probe:Paint"); }));
    EXPECT_EQ(log[0], "Probe:controls");
    EXPECT_EQ(log[1], "Probe:Load");
    EXPECT_LT(position("Probe:Load"), position("Probe:Resize"));
    EXPECT_LT(position("Probe:Resize"), position("Probe:Paint"));
    EXPECT_EQ(Forms().Count(), 1);

    log.clear();
    EXPECT_TRUE(form.Unload());
    // The number is the reason for unloading: 1 when code calls Unload, 0 for the close box and 5
    // when the owner is unloading, as the tests below show.
    EXPECT_EQ(log, (std::vector<std::string> { "Probe:QueryUnload 1", "Probe:Unload" }));
    EXPECT_FALSE(form.Loaded());
    EXPECT_EQ(Forms().Count(), 0);
}

TEST_F(FormLifecycle, TheHandleLoadsTheFormWithoutShowingIt)
{
    Probe form(log);
    // Reading the handle is enough to load the form, since a handle needs a window; neither Resize
    // nor Paint follows.
    EXPECT_NE(form.hWnd(), 0u);
    EXPECT_TRUE(form.Loaded());
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(log, (std::vector<std::string> { "Probe:controls", "Probe:Load" }));
    form.Unload();
}

TEST_F(FormLifecycle, CancelInQueryUnloadOrUnloadKeepsTheFormLoaded)
{
    Probe form(log);
    form.Load();
    form.cancelQuery = 1;
    EXPECT_FALSE(form.Unload());
    // A cancel in QueryUnload ends the attempt before Form_Unload is raised. The second attempt
    // gets that far and is stopped there.
    EXPECT_FALSE(logged("Probe:Unload"));
    form.cancelQuery = 0;
    form.cancelUnload = 1;
    EXPECT_FALSE(form.Unload());
    EXPECT_TRUE(form.Loaded());
    form.cancelUnload = 0;
    EXPECT_TRUE(form.Unload());
}

TEST_F(FormLifecycle, TheCloseBoxUnloadsWithItsOwnMode)
{
    Probe form(log);
    form.Show();
    form.window()->close();
    EXPECT_TRUE(logged("Probe:QueryUnload 0"));
    EXPECT_FALSE(form.Loaded());
}

TEST_F(FormLifecycle, UnloadingTheOwnerUnloadsTheFormsItOwnsFirst)
{
    Probe owner(log, "Owner"), owned(log, "Owned");
    owner.Show();
    owned.Show(vbModeless, &owner);
    log.clear();
    owner.Unload();
    // The owner is asked first, then the owned form is asked and unloaded, and only then does the
    // owner get its own Unload.
    EXPECT_EQ(log,
        (std::vector<std::string> {
            "Owner:QueryUnload 1", "Owned:QueryUnload 5", "Owned:Unload", "Owner:Unload" }));
    EXPECT_FALSE(owned.Loaded());
}

TEST_F(FormLifecycle, AModalShowReturnsWhenTheFormIsHidden)
{
    Probe form(log);
    // Has to be scheduled before the modal Show, which does not return until the form is hidden.
    // The timer fires while that call is waiting.
    QTimer::singleShot(50, [&] { form.Hide(); });
    form.Show(vbModal);
    EXPECT_TRUE(form.Loaded());
    EXPECT_FALSE(form.Visible());
    form.Unload();
}

TEST_F(FormLifecycle, AFormUnloadedFromItsOwnControlsEventLoadsAgainWithFreshControls)
{
    Probe form(log);
    form.Load();
    form.caption->Caption("before");
    Label* first = form.caption;
    first->Click = [&] { form.Unload(); };
    first->raiseClick(); // the handler ends the form that raised it
    EXPECT_FALSE(form.Loaded());
    form.Load();
    EXPECT_NE(form.caption, nullptr);
    // The empty caption proves that the label was made anew. Comparing its address with first
    // would not, since freed memory can be reused.
    EXPECT_EQ(form.caption->Caption(), "");
    form.Unload();
}
