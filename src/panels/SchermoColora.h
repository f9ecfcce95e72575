#pragma once
// What the settings panels need of the colouring screen they cover. The screen hands them this
// narrow view of itself, so that the panels do not depend on the screen's class.

class QWidget;

class SchermoColora {
public:
    virtual ~SchermoColora() = default;

    // The screen's window, owner of the dialogs, and the inner area the panels cover.
    virtual QWidget *finestra() = 0;
    virtual QWidget *area() = 0;

    // The scanning clock Timer1.
    virtual void fermaTimer() = 0;
    virtual void avviaTimer() = 0;
    // Gives the automatic scan the step time of ScanSpeed.
    virtual void applicaVelocitaScansione() = 0;
    // Puts the palette scan back on cell 0 when its position names no cell of the bar (a
    // lowered colour count, or a region phase in progress).
    virtual void scansioneSuUnaCella() = 0;

    // The screen's own procedures.
    virtual void ImpostaColoriDisegno() = 0;
    virtual void ImpostaColori() = 0;
    virtual void SistemaShape() = 0;
    virtual void ImpostaInput() = 0;
    // The fonts of the screen and its panels at the size LargeText asks for now.
    virtual void adattaScritte() = 0;
    // Paints the drawing's pencil with the current colour, in both views.
    virtual void coloraMatita() = 0;
    // The drawing blank again and its kept work gone.
    virtual void ricominciaDisegno() = 0;
    // The back colour of the cover Picture1: the panel colour of the scheme in use.
    virtual double coloreCopertura() const = 0;
};
