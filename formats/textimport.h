// Import of a plain text list whose fields the user marks on a sample line.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Column (from 0) and length of each field in every line; a length of 0 means
// the file has no such field.  Written by the Field Definition dialog on OK.
struct FieldDefinitionValues {
    uint16_t nameColumn = 0;
    uint16_t nameLength = 0;
    uint16_t phoneColumn = 0;
    uint16_t phoneLength = 0;
    uint16_t baudColumn = 0;
    uint16_t baudLength = 0;
};

extern FieldDefinitionValues FieldDefinition;
// Cleared before the dialog runs, set to 1 by its OK; 0 afterwards means Cancel.
extern uint16_t fieldDefAccepted;

// Declared with the other readers in formats/formats.h.
#include "formats/formats.h"
