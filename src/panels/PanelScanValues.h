#pragma once
// The short lists the settings by scanning offer for the panels' values where the generic
// ones would not do: step times in seconds, the bar's four positions, the colour count, and
// the default colours for a colour box. The choices that need a dialog stay with the mouse.

class Pannelli;

void offriValoriScansione(Pannelli &pannelli);
