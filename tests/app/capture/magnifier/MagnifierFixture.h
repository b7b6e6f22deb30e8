/*
 * Gives each test fresh forms, state and picture slots over a fake desktop; a test adjusts these
 * first and then drives the forms.
 */
#pragma once

// The magnifier pair on an in-memory desktop of one 1280 x 1024 monitor,
// with the engine's state and picture slots they read.
#include "app/capture/CapturePictures.h"
#include "app/capture/CaptureState.h"
#include "app/capture/FrmKoordinaten.h"
#include "app/capture/FrmLupe.h"
#include "platform/core/ProgramInfo.h"
#include "platform/desktop/FakeDesktop.h"
#include "tests/support/GuiTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace capsilo::test {

class MagnifierTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startGui(); }
    void SetUp() override
    {
        // Set for each test, because a test may have pointed it elsewhere.
        platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
        auto fake = std::make_unique<platform::desktop::FakeDesktop>();
        // The backend takes ownership below, so only this plain pointer is left for the tests.
        desktop = fake.get();
        platform::desktop::setBackend(std::move(fake));
    }
    void TearDown() override
    {
        lupe.Unload();
        koordinaten.Unload();
        flushDeletes();
    }

    platform::desktop::FakeDesktop* desktop = nullptr;
    CaptureState state;
    // The members build on each other in this order: noBox, pictures, then lupe.
    platform::forms::PictureBox* noBox = nullptr;
    CapturePictures pictures { noBox, noBox, noBox };
    FrmLupe lupe { state, pictures };
    FrmKoordinaten koordinaten;
};

} // namespace capsilo::test
