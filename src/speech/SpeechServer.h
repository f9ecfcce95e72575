#pragma once
// speech-dispatcher as this program meets it: its client library starts it on demand and it
// should end on its own once idle, but with no audio service it hangs while shutting down and
// stays for good. So the program ends the server it caused to start.

#include <QString>

// $XDG_RUNTIME_DIR/speech-dispatcher, as the client library finds it.
QString speechServerFolder();
// A server takes connections on the default socket now.
bool speechServerAnswers();
// The running server's process from its pid file; 0 when there is none.
qint64 speechServerPid();
// Asks the server to end, and makes it end if it is still there a moment later. Only a process
// that is a speech-dispatcher is touched.
void endSpeechServer(qint64 pid);
