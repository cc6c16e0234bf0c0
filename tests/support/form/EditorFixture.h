// What the editors' tests share besides the grid input: a settings object in a fresh registry
// folder and a real map window with its data.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/mapwindow/MDIChild.h"
#include "app/settings/VXTOption.h"
#include "tests/platform_com/TempConfig.h"
#include "tests/support/form/DialogRunner.h"
#include "tests/support/form/EditorTesting.h"

class EditorFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        options_ = std::make_unique<VXTOption>();
        pOption = options_.get();
        // The window reads the settings as it is made.
        window_ = std::make_unique<TMDIChild>();
    }
    void TearDown() override {
        ClearModalAnswers();
        window_.reset();
        pOption = nullptr;
        options_.reset();
    }

    TempConfig config_;
    std::unique_ptr<VXTOption> options_;
    std::unique_ptr<TMDIChild> window_;
};
