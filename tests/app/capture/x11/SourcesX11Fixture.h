#pragma once

// The sources as the capture run calls them, on the fixture's server.
#include "CaptureX11Fixture.h"
#include "tests/app/capture/sources/CaptureBuffer.h"

#include "app/capture/ModCapModes.h"
#include "app/imaging/KeyColor.h"
#include "platform/forms/PictureBox.h"
#include "tests/app/capture/screencopy/ScreenCopyFixture.h"
#include "tests/app/capture/sources/IdleRun.h"
#include "tests/support/GuiTest.h"

#include <functional>

namespace capturex11 {

class SourcesOnX11 : public CaptureOnX11 {
protected:
    void SetUp() override { form.Load(); }
    void TearDown() override
    {
        form.Unload();
        capsilo::test::flushDeletes();
    }

    // The source on the buffer as the capture run prepares it.
    Shot run(const std::function<void(CaptureSources&)>& source)
    {
        platform::forms::PictureBox& buffer
            = capsilo::test::prepareCaptureBuffer(form.CapturedPic, captureRun);
        CaptureSources sources { state, { form.CapturedPic, form.tmpPicBox, noDCPic_ }, captureRun, makro };
        source(sources);
        return shotOf(buffer.Picture());
    }

    // DCPic takes the cut on its own.
    capsilo::test::CaptureBoxes form;
    capsilo::test::IdleRun captureRun;
    clsMakro makro;

private:
    platform::forms::PictureBox* noDCPic_ = nullptr;
};

} // namespace capturex11
