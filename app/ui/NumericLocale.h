// Qt sets the C library's locale from the environment when the application object is created;
// numbers in files are written and read with '.', so LC_NUMERIC goes back to "C" right after.
#pragma once

// Call once after QApplication exists, before any file is read or written.
void RestoreNumericLocale();
