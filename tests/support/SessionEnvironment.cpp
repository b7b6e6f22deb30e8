// One private X display (1024 x 768) for every test of the program that
// compiles this file in.
#include "platform/core/ProgramInfo.h"
#include "tests/support/GuiTest.h"
#include "tests/support/X11Session.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class SessionEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        session = std::make_unique<capsilo::test::X11Session>("1024x768x24");
        capsilo::test::startGui();
        platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    }
    void TearDown() override { session.reset(); }
    std::unique_ptr<capsilo::test::X11Session> session;
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new SessionEnvironment);

} // namespace
