// The node build of the command line starts with the umask of the process that
// runs it: emscripten's own starts at 0777, so every file the command line
// created would get mode 000.
#include <emscripten.h>
#include <sys/stat.h>

namespace {

__attribute__((constructor)) void TakeProcessUmask() {
    int mask = EM_ASM_INT({ return typeof process != = 'undefined' && process.umask ? process.umask() : 18; });
    umask(static_cast<mode_t>(mask));
}

}  // namespace
