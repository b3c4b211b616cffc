// State of the Text File Field Definition dialog while it is open.
#pragma once

#include <cstdint>

// Character positions in the preview (CR LF counted as two), as the edit control
// reports them; a pair of zeros stores nothing.
struct FieldSelectionPair {
    uint16_t start;
    uint16_t end;
};

// The field the current selection is meant for: 0 name, 1 phone, 2 baud rate.
extern uint8_t activeField;
// The last one-line selection made for each field, in that order.
extern FieldSelectionPair FieldSelections[3];
