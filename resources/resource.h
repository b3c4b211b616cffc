// Ids shared by the resource script and the shell.
#pragma once

#include "resources/dialogids.h"
#include "resources/stringids.h"

// Menu commands, grouped by hundreds: 1xx File, 2xx Edit, 3xx Sort, 4xx View, 9xx Help.
#define IDM_OPEN 101
#define IDM_SAVEAS 102
#define IDM_EXIT 103
// The recent files, 1 to 4, and the separator that follows them.
#define IDM_RECENT_FIRST 111
#define IDM_RECENT_SEPARATOR 119
#define IDM_CUT 201
#define IDM_COPY 202
#define IDM_PASTE 203
#define IDM_DELETE 204
#define IDM_SELECTALL 205
#define IDM_SORT_NAME 301
#define IDM_SORT_PHONE 302
#define IDM_SORT_DATE 303
#define IDM_SORT_CALLS 304
#define IDM_SORT_BAUD 305
#define IDM_SORT_PROTOCOL 306
#define IDM_VIEW_SHORT 401
#define IDM_VIEW_LONG 402
#define IDM_VIEW_CP437 403
#define IDM_VIEW_CP1252 404
#define IDM_VIEW_PASSWORDS 405
#define IDM_HELP_CONTENTS 901
#define IDM_HELP_SEARCH 902
#define IDM_HELP_HELP 903
#define IDM_ABOUT 999

// Child windows of the main window.
#define ID_ENTRYLIST 1
#define ID_STATUSBAR 2
#define ID_COLUMNHEADER 3

// The badge bitmap.
#define IDB_BADGES 1
