// libFuzzer entry point for frame-one scripts: `make fuzz`.
#include "FuzzScriptOne.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The offscreen platform lets the application start without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Turns off info messages from the script logging category.
    qputenv("QT_LOGGING_RULES", "tingolo.script.info=false");
    static int argc = 1;
    static char name[] = "fuzz_script";
    static char *argv[] = {name, nullptr};
    // Created once and kept for the whole run, before any input is tried.
    static QGuiApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzScriptOne(data, size);
    return 0;
}
