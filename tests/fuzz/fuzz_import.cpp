// libFuzzer entry for the import engine (`make fuzz`): small PNGs, options in the first byte.
#include "FuzzImportOne.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_import";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv); // image reader plugins
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzImportOne(data, size);
    return 0;
}
