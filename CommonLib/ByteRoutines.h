// Byte routines for the fixed-size text fields of the records: what the data object's setters and
// getters and the importers copy with.
#pragma once

// Copies text with its NUL into a field known to be large enough (fixed names such as
// "TRACK LOG"); a null text leaves an empty field.
void CopyText(char* dst, const char* text);
// Zero-fills n bytes of dst, then copies at most n - 1 bytes of text: always NUL-terminated.
void CopyTextN(char* dst, const char* text, int n);
void CopyBytes(void* dst, const void* src, int n);
void ZeroBytes(void* dst, int n);
