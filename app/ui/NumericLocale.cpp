/*
 * Sets only the numeric category of the C locale, leaving the others alone.
 */
#include "app/ui/NumericLocale.h"

#include <clocale>

void RestoreNumericLocale() {
    std::setlocale(LC_NUMERIC, "C");
}
