#pragma once
// The speech server is started on demand by its client library, with this process's
// environment, and refuses to run when that names a locale the machine has not generated
// (common on minimal installs and remote sessions).

// When the user's locale cannot be set, names C.UTF-8 instead, for the server and for what
// else the program starts. Call before any thread runs. True when the environment changed.
bool useLocaleTheSpeechServerAccepts();
