// libFuzzer entry point: `make fuzz`.
#include "FuzzOne.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_drawing";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv); // fonts for text fields
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzOne(data, size);
    return 0;
}
