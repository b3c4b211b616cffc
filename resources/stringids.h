// Numbers of the string table entries, for the code: one constant per line of
// resources/strings.def, which alone names and numbers them.  The resource
// script takes the numbers from strings.def itself.
#pragma once

#ifndef RC_INVOKED
#define DM_STRING(name, id, text) constexpr int name = id;
#include "resources/strings.def"
#undef DM_STRING
#endif
