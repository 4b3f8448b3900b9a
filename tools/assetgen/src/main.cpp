// vorrelle-assetgen OUTDIR: writes every generated sound and texture under OUTDIR.
#include <cstdio>
#include <exception>

#include "assetgen/assetgen.h"

int main(int argc, char** argv) {
    // A leading dash is refused, so an option such as --help prints the usage text with status 2
    // instead of being taken as the directory to write into.
    if (argc != 2 || argv[1][0] == '\0' || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: vorrelle-assetgen OUTDIR\n");
        return 2;
    }
    try {
        assetgen::Summary s = assetgen::generateAll(argv[1]);
        std::printf("vorrelle-assetgen: wrote %d sounds and %d textures (%.1f MiB) to %s\n",
                    s.sounds, s.textures, double(s.bytes) / (1024.0 * 1024.0), argv[1]);
        return 0;
    } catch (const std::exception& e) {
        // Failures in generation arrive as exceptions, and they end in status 1.
        std::fprintf(stderr, "vorrelle-assetgen: %s\n", e.what());
        return 1;
    }
}
