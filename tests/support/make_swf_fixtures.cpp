// Writes the fixture drawings into their folders:
//   make_swf_fixtures tests/fixtures/swf                  (the contract fixtures)
//   make_swf_fixtures --rendering tests/fixtures/rendering  (the drawing rules)
#include "ContractFixtures.h"
#include "RenderingFixtures.h"

#include <cstdio>
#include <cstring>
#include <fstream>

int main(int argc, char **argv)
{
    // Accepts either one folder, or "--rendering" followed by one folder. Any other argument list
    // prints the usage and exits with status 2.
    const bool rendering = argc == 3 && std::strcmp(argv[1], "--rendering") == 0;
    if (argc != 2 && !rendering) {
        std::fprintf(stderr, "usage: make_swf_fixtures [--rendering] FOLDER\n");
        return 2;
    }
    // In both forms the folder is the last argument. It is not created, so a missing folder makes
    // the first write fail.
    const std::string folder = argv[argc - 1];
    for (const auto &f : rendering ? fixtures::renderingFixtures() : fixtures::contractFixtures()) {
        std::ofstream out(folder + "/" + f.name, std::ios::binary);
        out.write(reinterpret_cast<const char *>(f.bytes.data()), std::streamsize(f.bytes.size()));
        // The stream is checked after writing, so both a failed open and a failed write end the
        // run with status 1. Files written before that stay in place.
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", f.name.c_str());
            return 1;
        }
        std::printf("%s %zu bytes\n", f.name.c_str(), f.bytes.size());
    }
    return 0;
}
