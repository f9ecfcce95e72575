#pragma once
// Building blocks the four panels share: controls placed at their design rectangle (twips,
// scaled with the screen), fonts, coloured buttons, and the panel's opening over the screen.

#include <QFont>
#include <QRect>
#include <QString>

class QAbstractButton;
class QEvent;
class QObject;
class QFrame;
class QLabel;
class QScrollBar;
class QWidget;

// A font of the design; where the system lacks the family, the nearest it has.
QFont carattere(const QString &family, double points);

// A panel: a frame of the screen's inner area, its design rectangle the whole area, hidden
// at rest.
void preparaPannello(QFrame *panel, QWidget *area);
// Opening: over the whole area, in front of everything, shown.
void apriSopra(QFrame *panel);

QLabel *nuovaEtichetta(QWidget *parent, const QString &name, const QRect &twips, const QString &text = {});
QScrollBar *nuovaBarra(QWidget *parent, const QString &name, const QRect &twips, int minimum, int maximum);
void posiziona(QWidget *control, const QString &name, const QRect &twips);

// A button whose face shows a colour number.
void coloraBottone(QAbstractButton *button, double colourNumber);
double coloreBottone(const QAbstractButton *button);

// A number as the program writes it: one leading blank when not negative.
QString numeroConSpazio(int value);

// True when event is a left-button release over target itself: a click on a picture.
bool clicSinistro(const QWidget *target, const QObject *watched, const QEvent *event);
