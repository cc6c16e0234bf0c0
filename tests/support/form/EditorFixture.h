// What the editors' tests share besides the grid input: a settings object read from a fresh
// registry folder, and a real map window with its data in a test frame over those settings.
// All are made with the fixture, so that an editor member of a test can take the settings.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/mapwindow/MDIChild.h"
#include "app/settings/VXTOption.h"
#include "tests/platform_com/TempConfig.h"
#include "tests/support/form/DialogRunner.h"
#include "tests/support/form/EditorTesting.h"
#include "tests/support/form/TestMapWindowFrame.h"

class EditorFixture : public ::testing::Test {
  protected:
    void TearDown() override {
        ClearModalAnswers();
        window_.reset();
    }

    TempConfig config_;
    VXTOption options_;
    TestMapWindowFrame frame_{options_};
    std::unique_ptr<TMDIChild> window_ = std::make_unique<TMDIChild>(frame_);
};
