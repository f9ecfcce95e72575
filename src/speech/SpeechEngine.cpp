#include "SpeechEngine.h"

#include "QtSpeechEngine.h"
#include "app/Seam.h"

SpeechEngine &speechEngine() { return Seam<SpeechEngine>::get<QtSpeechEngine>(); }
