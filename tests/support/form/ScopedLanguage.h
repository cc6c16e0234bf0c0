// Chooses the caption language for one test ("ja" or "en") and restores the previous choice.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

class ScopedLanguage {
  public:
    explicit ScopedLanguage(const char* language) {
        if (const char* old = std::getenv("PLORIX_LANGUAGE")) old_ = old;
        ::setenv("PLORIX_LANGUAGE", language, 1);
    }
    ~ScopedLanguage() {
        if (old_)
            ::setenv("PLORIX_LANGUAGE", old_->c_str(), 1);
        else
            ::unsetenv("PLORIX_LANGUAGE");
    }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;

  private:
    std::optional<std::string> old_;
};
