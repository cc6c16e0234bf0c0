// The language of the captions: Japanese when the system language is Japanese, else English.
#pragma once

// Looked up on every call. The environment variable PLORIX_LANGUAGE ("ja" or "en") overrides
// the system language, so that tests and screenshots choose.
bool IsJapaneseSystem();
