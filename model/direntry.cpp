/*
 * Maps the single-byte codes of a DirEntry to rates, texts and names. Each lookup checks the code
 * against its table's count and returns a fallback beyond it.
 */
#include "model/direntry.h"

#include <cstdio>

int32_t BaudRateOf(uint8_t code) { return code < kBaudCount ? BaudRates[code] : 0; }

int BaudCodeOf(int32_t rate) {
    // A linear search over the 12 rates; a rate between two entries, such as 2000, also gives -1.
    for (int i = 0; i < kBaudCount; ++i)
        if (BaudRates[i] == rate) return i;
    return -1;
}

char DataBitsDigit(uint8_t code) { return code < kDataBitsCount ? DataBitsTexts[code][0] : '8'; }

const char* StopBitsText(uint8_t code) { return code < kStopBitsCount ? StopBitsTexts[code] : "1"; }

char ParityLetter(uint8_t code) { return code < kParityCount ? ParityLetters[code] : 'N'; }

const char* ProtocolName(uint8_t code) { return code < kProtocolCount ? ProtocolNames[code] : nullptr; }

const char* TerminalName(uint8_t code) { return code < kTerminalCount ? TerminalNames[code] : nullptr; }

namespace {

const char* DisplayName(const char* name, uint8_t code, char* buf) {
    if (name) return name;
    // The longest result, "#255" and its NUL, takes 5 bytes, so the 8-byte limit never truncates.
    std::snprintf(buf, 8, "#%u", static_cast<unsigned>(code));
    return buf;
}

}  // namespace

const char* ProtocolDisplayName(uint8_t code, char* buf) { return DisplayName(ProtocolName(code), code, buf); }

const char* TerminalDisplayName(uint8_t code, char* buf) { return DisplayName(TerminalName(code), code, buf); }

void FormatSettings(const DirEntry& e, char* buf) {
    const char* stop = StopBitsText(e.stopBitsCode);
    char data = DataBitsDigit(e.dataBitsCode);
    char parity = ParityLetter(e.parityCode);
    // A one-character stop text gives "8-1-N", 6 bytes with the NUL; the two-character one gives
    // 7, and both fit in 8.
    if (stop[1] == '\0')
        std::snprintf(buf, 8, "%c-%c-%c", data, stop[0], parity);
    else
        std::snprintf(buf, 8, "%c-%c%c-%c", data, stop[0], stop[1], parity);
}
