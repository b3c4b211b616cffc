// Import of a plain text list whose fields the user marks on a sample line.
#pragma once

#include <cstdint>

#include "formats/dos/directory.h"
#include "model/direntry.h"
#include "platform/platform.h"

// The field definition the Field Definition dialog wrote on OK.
extern FieldDefinitionValues FieldDefinition;
// Cleared before the dialog runs, set to 1 by its OK; 0 afterwards means Cancel.
extern uint16_t fieldDefAccepted;

// The preview block (the file's first bytes and a NUL, at most kPreviewSize
// bytes).  It exists only while the Field Definition dialog runs.
extern MemHandle textPreview;
constexpr uint32_t kPreviewSize = 25000;

// The line scanner over the whole-file text buffer.  The buffer holds the file
// and one spare byte after it; while a line is current, the byte after its last
// character holds a NUL, so the line is a C string at lineStart.  Positions are
// offsets of 32 bits (and more), so lines beyond 64 KB are reached.
struct LineCursor {
    char* textStart = nullptr;
    uint32_t textSize = 0;      // file length + 1 (the spare byte)
    char* lineStart = nullptr;  // null before the first line
    uint32_t lineLength = 0;    // characters of the line + 1 (its terminator)
    char breakByte = 0;         // the byte the terminator's NUL stands in for
    uint8_t breakLength = 0;    // bytes of the line break: 2 for CR LF, else 1
};

// Advances to the next line; false when the text is exhausted, and then the
// buffer holds the file again.  A CR LF, a lone LF and a lone CR each end one
// line (lists come from DOS, Unix and old Macs alike), and so does the spare
// byte; a file that ends with a line break has one more, empty line after it.
bool NextLine(LineCursor& cursor);

// Copies at most `count` characters, and at most capacity - 1, from `source` to
// `dest`, stopping early at a NUL, and ends `dest` with a NUL.
void CopyField(char* dest, uint32_t capacity, const char* source, uint32_t count);

// Removes the trailing blanks (0x20 only; tabs stay) of `text` in place.
void TrimTrailingSpaces(char* text);

// The baud code of a field's text: the signed decimal number it starts with
// (after white space) matched exactly against BaudRates, else 6 (9600).
uint8_t BaudCodeOfText(const char* text);

// True when the current line is long enough for every defined field.
bool LineAccepted(const LineCursor& cursor, const FieldDefinitionValues& fields);

// Fills a zero-filled record from the current line and the field definition.
void FillEntryFromLine(DirEntry& entry, const LineCursor& cursor, const FieldDefinitionValues& fields);
