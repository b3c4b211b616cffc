// A second process for the clipboard tests: it opens the clipboard as another
// running copy of the program would, and writes the "ZOLK" and "ZOLKCNT"
// blocks it finds there, exactly as large as the clipboard reports them, into
// the folder named on its command line (zolk.bin, zolkcnt.bin).
// Exit codes: 0 both written, 2 clipboard busy, 3 no "ZOLK", 4 no "ZOLKCNT",
// 5 a file could not be written, 6 usage.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

bool Dump(HANDLE block, const std::string& path) {
    SIZE_T size = GlobalSize(block);
    const void* data = GlobalLock(block);
    if (!data && size) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(data, 1, size, f) == size;
    if (f) ok = std::fclose(f) == 0 && ok;
    GlobalUnlock(block);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 6;
    std::string folder = argv[1];
    UINT records = RegisterClipboardFormatA("ZOLK");
    UINT count = RegisterClipboardFormatA("ZOLKCNT");
    if (!OpenClipboard(nullptr)) return 2;
    int result = 0;
    HANDLE recordsBlock = GetClipboardData(records);
    HANDLE countBlock = GetClipboardData(count);
    if (!recordsBlock) {
        result = 3;
    } else if (!countBlock) {
        result = 4;
    } else if (!Dump(recordsBlock, folder + "\\zolk.bin") || !Dump(countBlock, folder + "\\zolkcnt.bin")) {
        result = 5;
    }
    CloseClipboard();
    return result;
}
