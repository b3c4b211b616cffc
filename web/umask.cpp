// The WebAssembly builds start with a real umask: emscripten's own starts at
// 0777, so every file the command line created would get mode 000 -- on disk
// under node, and in the page's in-memory files, which then cannot be read
// back.  Under node it is the process's umask, in the page the usual 022.
#include <emscripten.h>
#include <sys/stat.h>

namespace {

__attribute__((constructor)) void TakeProcessUmask() {
    int mask = EM_ASM_INT({ return typeof process != 'undefined' && process.umask ? process.umask() : 18; });
    umask(static_cast<mode_t>(mask));
}

}  // namespace
