// The two character sets the DOS directories were written in, both ways:
// bytes of code page 437 (DOS) or 1252 (Windows ANSI) to UTF-8 and back.
// Decoding is one-to-one, so a text decoded and encoded again gives its bytes
// back exactly; encoding a character the code page lacks gives '?'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class CodePage { Cp437, Cp1252 };

// `length` bytes of `text` as UTF-8.
std::string DecodeCodePage(const char* text, size_t length, CodePage cp);

// UTF-8 as bytes of the code page.  Each character the code page lacks (and
// each byte that is no UTF-8) becomes '?'; `missing` counts them.
std::string EncodeCodePage(std::string_view utf8, CodePage cp, size_t* missing = nullptr);

// Length of the valid UTF-8 sequence that starts at byte `i` (1-4), or 0
// when the byte starts none (a stray continuation, an overlong form, a
// surrogate, a sequence cut short); `ch` gets its character.
size_t Utf8SequenceAt(std::string_view s, size_t i, uint32_t& ch);

// Appends character `cp` (below 0x110000) to `out` as UTF-8.
void AppendUtf8(std::string& out, uint32_t cp);

// Number of characters (code points) of a UTF-8 text.
size_t Utf8Length(std::string_view utf8);
