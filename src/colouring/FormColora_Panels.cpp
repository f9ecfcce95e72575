// The settings panels open from the menus; each is a frame of this screen.
#include "FormColora.h"

// Each menu command opens its panel; the panels land with their own frames.
void FormColora::mnuColori_Click() {}
void FormColora::mnuScansione_Click() {}
void FormColora::mnuvoce_Click() {}
void FormColora::mnudoc_Click() {}
void FormColora::mnuabout_Click() {}

// The colours panel shows the sample picture of the scheme in use.
void FormColora::ImpostaAnteprimaSchema() {}

// No panel exists yet: nothing covers the screen.
bool FormColora::PannelloFermaScansione() const { return false; }
bool FormColora::PannelloAperto() const { return false; }
void FormColora::TastoNelPannello(int) {}
