#include "SchoolMark.h"

#include "PanelControls.h"
#include "state/SchoolSettings.h"

#include <QLabel>

const char *const ImpostatoDallaScuola = "impostato dalla scuola";

QLabel *segnaSeBloccato(QWidget *panel, const QString &name, const QList<QWidget *> &controls, const QRect &captionTwips)
{
    if (!isLocked(name))
        return nullptr;
    const QString caption = QString::fromUtf8(ImpostatoDallaScuola);
    for (QWidget *control : controls) {
        control->setEnabled(false);
        control->setToolTip(caption);
        control->setAccessibleDescription(caption);
    }
    QLabel *label = nuovaEtichetta(panel, QStringLiteral("Scuola_") + name, captionTwips, caption);
    QFont font = carattere(QStringLiteral("Arial"), 9);
    font.setItalic(true);
    label->setFont(font);
    label->setWordWrap(false);
    return label;
}
