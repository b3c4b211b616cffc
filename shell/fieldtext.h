// The texts of a record as the window shows and edits them: the record keeps
// bytes of a DOS code page, the window speaks UTF-16.  The code page is the
// one the View menu chose (437 unless the user picked 1252).
#pragma once

#include <cstddef>
#include <string>

#include "model/codepage.h"

// `length` bytes of a record's field (it ends sooner at a NUL) as UTF-16.
std::wstring FieldToWide(const char* bytes, size_t length, CodePage cp);

// UTF-16 as bytes of the code page; false when a character has no byte there
// (the text then cannot be stored without loss).
bool WideToField(const std::wstring& text, CodePage cp, std::string& bytes);
