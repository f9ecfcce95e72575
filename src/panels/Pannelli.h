#pragma once
// The settings panels of the colouring screen, and what the screen asks of them as a
// whole: whether one covers it, whether the scan must pause, and the switch keys.

#include <QString>

#include <functional>
#include <vector>

class FrameBambini;
class FrameColori;
class FrameInfo;
class FrameScansione;
class FrameSensori;
class FrameVoce;
class QAbstractButton;
class QFrame;
class SchermoColora;

class Pannelli {
public:
    // The panels become frames of the screen's inner area (which owns them).
    explicit Pannelli(SchermoColora &schermo);

    FrameColori *colori = nullptr;
    FrameScansione *scansione = nullptr;
    FrameVoce *voce = nullptr;
    FrameInfo *info = nullptr;
    FrameSensori *sensori = nullptr;
    FrameBambini *bambini = nullptr;

    // The colours, input, information, switches or children's panel is shown: the scanning ticks do nothing.
    bool fermaScansione() const;
    // Any panel is shown.
    bool aperto() const;
    // A switch key released while a panel is open: space or enter closes the panel in front,
    // as its own button does, so that a user of the switch alone is never left stuck.
    void tasto(int key);
    // The panel in front, if any is shown.
    QFrame *davanti() const;

    // The panels the settings by scanning open, in their order: the caption, how it opens
    // (as from its menu) and its closing button, offered last in its scan.
    struct Scansionabile {
        QString nome;
        QFrame *pannello;
        std::function<void()> apri;
        QAbstractButton *chiudi;
    };
    std::vector<Scansionabile> scansionabili() const;
};
