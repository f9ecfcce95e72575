// Writes the contract fixture drawings into a folder: make_swf_fixtures tests/fixtures/swf
#include "ContractFixtures.h"

#include <cstdio>
#include <fstream>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_swf_fixtures FOLDER\n");
        return 2;
    }
    for (const auto &f : fixtures::contractFixtures()) {
        std::ofstream out(std::string(argv[1]) + "/" + f.name, std::ios::binary);
        out.write(reinterpret_cast<const char *>(f.bytes.data()), std::streamsize(f.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", f.name.c_str());
            return 1;
        }
        std::printf("%s %zu bytes\n", f.name.c_str(), f.bytes.size());
    }
    return 0;
}
