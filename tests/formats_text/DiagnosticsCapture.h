// Collects what the code under test reports instead of letting it reach standard error.
#pragma once

#include <string>
#include <vector>

#include "CommonLib/Diagnostics.h"

class DiagnosticsCapture : public diag::Sink {
  public:
    DiagnosticsCapture() : previous_(diag::SetSink(this)) {}
    ~DiagnosticsCapture() override { diag::SetSink(previous_); }

    void CheckFailed(std::string_view expression, std::string_view, int) override {
        checks.emplace_back(expression);
    }
    void ErrorBox(std::string_view caption, std::string_view text) override {
        boxes.push_back(std::string(caption) + ": " + std::string(text));
    }

    std::vector<std::string> checks;
    std::vector<std::string> boxes;

  private:
    diag::Sink* previous_;
};
