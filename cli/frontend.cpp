// The front-end services the command line supplies to the model and the
// formats (platform/platform.h).  There is no window: the status refresh does
// nothing, the Field Definition dialog accepts the fields the options gave, and
// the messages the logic shows are printed on stderr by ReportMessages
// (cli/support.cpp).
#include "cli/cli.h"
#include "formats/textimport.h"
#include "platform/platform.h"

void PaintStatus(int) {}

void RunFieldDefinitionDialog(WindowRef, const char*) {
    FieldDefinition = cli::textFields;
    fieldDefAccepted = 1;
}
