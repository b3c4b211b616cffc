// dialmorph: the command-line converter.
#include <cstdio>
#include <cstring>

#include "version.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("dialmorph %s\n", DIALMORPH_VERSION);
        return 0;
    }
    std::fprintf(stderr, "usage: dialmorph --help | --version\n");
    return 2;
}
