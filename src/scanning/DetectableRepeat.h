#pragma once
// Whether the window system tells a held key's repeats from its release. On X11 the server is
// asked, once, to send no release between a held key's repeats (XKB detectable auto-repeat),
// and this is true when it agreed; every other window system marks repeats itself.
bool repeatsDetectable();
