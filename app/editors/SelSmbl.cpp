#include "app/editors/SelSmbl.h"

// Placeholder until the picker lands: nothing is chosen.
int RunSymbolPicker(QWidget*, int) {
    return -1;
}
