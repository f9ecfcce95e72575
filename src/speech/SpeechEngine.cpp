#include "SpeechEngine.h"

#include "QtSpeechEngine.h"

namespace {
SpeechEngine *&replacement()
{
    static SpeechEngine *e = nullptr;
    return e;
}
} // namespace

SpeechEngine &speechEngine()
{
    if (replacement())
        return *replacement();
    // Made on first use and never destroyed: the program ends without running destructors,
    // and a speech thread stuck in the engine must not hold up the end.
    static QtSpeechEngine *real = new QtSpeechEngine;
    return *real;
}

void setSpeechEngine(SpeechEngine *r) { replacement() = r; }
