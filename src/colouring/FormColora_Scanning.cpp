// The input set-up of the screen, and the timer and keys by which scanning drives it.
#include "FormColora.h"

#include "app/Settings.h"

#include <QFrame>
#include <QTimer>

void FormColora::ImpostaInput()
{
    if (Settings.InputMode != 0) {
        Disegno().show(QStringLiteral("matita"), false);
        ScanIndex = 0;
        ScanPhase = 0;
        if (Settings.InputMode == 2)
            Timer1->setInterval(Settings.ScanSpeed * 250);
        SistemaShape();
    } else {
        Disegno().show(QStringLiteral("matita"), true);
        Shape1->hide();
        if (!aspetta(0.5))
            return;
        Disegno().paint(QStringLiteral("matita.colore"), CurrentColorHex);
    }
}

// The scan of this screen steps and chooses here.
void FormColora::Timer1_Timer() {}
void FormColora::PictureScansioneManuale_KeyUp(int) {}
void FormColora::PictureScansioneAutomatica_KeyDown(int) {}
void FormColora::PictureScansioneAutomatica_KeyUp(int) {}
