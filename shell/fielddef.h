// State of the Text File Field Definition dialog while it is open: the
// selections it keeps live in ShellState (activeField, FieldSelections).
#pragma once

#include "shell/state.h"
