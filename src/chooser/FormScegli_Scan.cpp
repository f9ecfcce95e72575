// The key receivers and the timer of switch scanning. The scan of the eight cells drives
// the screen through isCellShown, paintCell and chooseCell.
#include "FormScegli.h"

void FormScegli::PictureScansioneManuale_KeyUp(int) {}
void FormScegli::PictureScansioneAutomatica_KeyDown(int) {}
void FormScegli::PictureScansioneAutomatica_KeyUp(int) {}
void FormScegli::Timer1_Timer() {}
