#pragma once

#include "platform/desktop/Desktop.h"
#include "platform/desktop/FakeDesktop.h"

#include <gtest/gtest.h>

#include <memory>

// A fresh in-memory desktop for every test, reached through the layer's
// calls as the program reaches the real one.
class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto next = std::make_unique<platform::desktop::FakeDesktop>();
        fake = next.get();
        platform::desktop::setBackend(std::move(next));
    }
    void TearDown() override { platform::desktop::setBackend(nullptr); }

    // A visible top-level window of another program with a 4-pixel frame
    // and a 20-pixel title bar.
    platform::desktop::Hwnd addForeign(const char* className, const char* title, platform::desktop::RECT rect,
        platform::desktop::Hwnd parent = 0)
    {
        platform::desktop::FakeDesktop::Window w;
        w.facts.className = className;
        w.facts.title = title;
        w.facts.rect = rect;
        w.facts.client = { rect.left + 4, rect.top + 24, rect.right - 4, rect.bottom - 4 };
        w.facts.visible = true;
        w.facts.bordered = parent == 0;
        w.facts.parent = parent;
        w.facts.thread = 77;
        return fake->addWindow(std::move(w));
    }

    platform::desktop::FakeDesktop* fake = nullptr;
};
