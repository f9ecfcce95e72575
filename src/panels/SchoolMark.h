#pragma once
// A setting the school has locked (state/SchoolSettings): its controls disabled, so neither the
// mouse nor the settings scan (which passes over disabled controls) can change it, and the
// caption "impostato dalla scuola" beside them.

#include <QList>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

extern const char *const ImpostatoDallaScuola; // "impostato dalla scuola"

// When `name` (a tingolo.ini line's or a scansione.ini key's name) is locked: every control
// disabled, and the caption made at `captionTwips` in `panel`, shown while the first control
// is; null when it is not locked.
QLabel *segnaSeBloccato(QWidget *panel, const QString &name, const QList<QWidget *> &controls, const QRect &captionTwips);
