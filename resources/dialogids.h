// Control ids of the dialogs (Entry_Data, Field_Def, Help_About), shared by
// their templates and their dialog procedures.
#pragma once

// Entry_Data
#define IDC_ED_OK 10
#define IDC_ED_CANCEL 11
#define IDC_ED_HELP 12
#define IDC_ED_NAME 13
#define IDC_ED_PHONE 14
#define IDC_ED_PASSWORD 15
#define IDC_ED_SCRIPT 16
#define IDC_ED_LASTCALL 17
#define IDC_ED_BAUD 18
#define IDC_ED_DATABITS 19
#define IDC_ED_STOPBITS 20
#define IDC_ED_PARITY 21
#define IDC_ED_PROTOCOL 22
#define IDC_ED_TOTALCALLS 23
#define IDC_ED_TERMINAL 24
#define IDC_ED_PREFIX 25
#define IDC_ED_ECHO 26
#define IDC_ED_ADDLF 27
#define IDC_ED_DESTBS 28
#define IDC_ED_DELBS 29
#define IDC_ED_STRIPHIGH 30

// Field_Def
#define IDC_FD_OK 51
#define IDC_FD_CANCEL 52
#define IDC_FD_HELP 53
#define IDC_FD_NAME 54
#define IDC_FD_PHONE 55
#define IDC_FD_BAUD 56
#define IDC_FD_PREVIEW 57
#define IDC_FD_FILENAME 58
#define IDC_FD_PROMPT 59

// Help_About
#define IDC_ABOUT_OK 91

// List_Losses and List_Details
#define IDC_LL_TEXT 101
#define IDC_LL_DETAILS 102
#define IDC_LD_TEXT 103
