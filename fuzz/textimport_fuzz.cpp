// The text import: the input's first 13 bytes are the user's answer to the Field
// Definition dialog (accept or cancel, then column and length of the name, the
// phone and the baud rate, 16 bits each), the rest is the file.
#include <algorithm>

#include "formats/dos/textimport.h"
#include "fuzz/fuzz_support.h"
#include "resources/stringids.h"

namespace {

constexpr size_t kAnswerSize = 13;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool Occurs(const std::string& file, const char* text) { return file.find(text) != std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kAnswerSize) return 0;
    fuzz::Program program;
    fake::FieldDefChoice choice;
    choice.accept = data[0] != 0;
    choice.nameColumn = U16(data + 1);
    choice.nameLength = U16(data + 3);
    choice.phoneColumn = U16(data + 5);
    choice.phoneLength = U16(data + 7);
    choice.baudColumn = U16(data + 9);
    choice.baudLength = U16(data + 11);
    fake::SetFieldDefinitionChoice(choice);
    const std::string file(reinterpret_cast<const char*>(data) + kAnswerSize, size - kAnswerSize);
    const std::string path = fuzz::ScratchPath("text");
    fuzz::WriteWholeFile(path, data + kAnswerSize, file.size());
    fuzz::SetFileName(path);

    ReadTextFile(nullptr);

    fuzz::CheckTableShape();
    fuzz::CheckCaptions(IDS_READ_TEXT);
    FUZZ_CHECK(textPreview == 0);
    const auto& shown = fake::Messages();
    FUZZ_CHECK(shown.size() <= 1);
    if (file.empty()) {
        FUZZ_CHECK(shown.size() == 1 && shown[0].text == fuzz::Text(IDS_FILE_EMPTY));
        FUZZ_CHECK(fake::FieldDefinitionRuns() == 0);
    } else {
        // The dialog saw the file's first 24,999 bytes, as a C string.
        FUZZ_CHECK(fake::FieldDefinitionRuns() == 1);
        std::string preview = file.substr(0, kPreviewSize - 1);
        preview = preview.substr(0, preview.find('\0'));
        FUZZ_CHECK(fake::LastPreview() == preview);
    }
    if (!shown.empty() || !choice.accept) {
        if (!shown.empty())
            FUZZ_CHECK(shown[0].text == fuzz::Text(IDS_FILE_EMPTY) || shown[0].text == fuzz::Text(IDS_UNABLE_TO_OPEN) ||
                       shown[0].text == fuzz::Text(IDS_OUT_OF_STORAGE));
        FUZZ_CHECK(fuzz::TableIsEmpty());
        return 0;
    }

    FUZZ_CHECK(entryTable.entryBlock != 0);
    // Every line yields at most one entry, and every line but the last ends
    // with a CR, an LF or both: one line more than line-break bytes at most.
    FUZZ_CHECK(entryTable.entryCount <= static_cast<int32_t>(std::count(file.begin(), file.end(), '\r') +
                                                             std::count(file.begin(), file.end(), '\n')) +
                                            1);
    for (const DirEntry& e : fuzz::Records()) {
        FUZZ_CHECK(fuzz::ReservedBytesZero(e));
        FUZZ_CHECK(strnlen(e.name, sizeof e.name) < sizeof e.name);
        FUZZ_CHECK(strnlen(e.phone, sizeof e.phone) < sizeof e.phone);
        size_t phoneLength = std::strlen(e.phone);
        FUZZ_CHECK(phoneLength == 0 || e.phone[phoneLength - 1] != ' ');
        // Fields are cut out of the file, never made up.
        FUZZ_CHECK(Occurs(file, e.name) && Occurs(file, e.phone));
        if (choice.nameLength == 0) FUZZ_CHECK(e.name[0] == '\0');
        if (choice.phoneLength == 0) FUZZ_CHECK(e.phone[0] == '\0');
        if (choice.baudLength == 0) FUZZ_CHECK(e.baudCode == 6);
        FUZZ_CHECK(e.baudCode < kBaudCount);
        FUZZ_CHECK(e.password[0] == '\0' && e.script[0] == '\0' && e.lastCall[0] == '\0');
        FUZZ_CHECK(e.dataBitsCode == 4 && e.stopBitsCode == 0 && e.parityCode == 0);
        FUZZ_CHECK(e.totalCalls == 0 && e.protocolCode == 8 && e.terminalCode == 4);
        FUZZ_CHECK(e.prefixCode == 0 && e.options == OPT_DESTRUCTIVE_BS);
    }
    return 0;
}
