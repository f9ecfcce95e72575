/*
 * Picks what speechEngine() returns: QtSpeechEngine, unless the seam holds a replacement.
 */
#include "SpeechEngine.h"

#include "QtSpeechEngine.h"
#include "state/Seam.h"

SpeechEngine &speechEngine() { return Seam<SpeechEngine>::get<QtSpeechEngine>(); }
