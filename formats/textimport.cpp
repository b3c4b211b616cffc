#include "formats/textimport.h"

FieldDefinitionValues FieldDefinition;
uint16_t fieldDefAccepted;

void ReadTextFile(WindowRef) {}
