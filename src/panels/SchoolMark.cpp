/*
 * Disables the controls of a setting the school has locked and adds an italic caption beside them.
 * A small event filter on the first control keeps the caption's visibility in step with that
 * control, so the caption disappears whenever the panel hides it.
 */
#include "SchoolMark.h"

#include "PanelControls.h"
#include "state/SchoolSettings.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>

const char *const ImpostatoDallaScuola = "impostato dalla scuola";

namespace {

// The caption shows while its control does: a panel hides controls that do not apply (the
// speed in mouse mode, the voice's controls with the voice off).
class FollowsControl : public QObject {
public:
    // Parented to the control, so the filter is deleted with it; the QPointer makes a caption
    // deleted first be skipped rather than touched.
    FollowsControl(QWidget *control, QLabel *caption)
        : QObject(control)
        , m_caption(caption)
    {
        control->installEventFilter(this);
        // The filter only sees later changes, so the caption starts from the control's present
        // explicit hidden state.
        caption->setVisible(!control->isHidden());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // ShowToParent and HideToParent come from the control's own show or hide, not from its
        // whole window closing, so the caption follows only the panel's choice.
        if (m_caption && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
            m_caption->setVisible(event->type() == QEvent::ShowToParent);
        // Never consumes the event: the control still receives its show and hide.
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QLabel> m_caption;
};

} // namespace

QLabel *segnaSeBloccato(QWidget *panel, const QString &name, const QList<QWidget *> &controls, const QRect &captionTwips)
{
    // Nothing is disabled and no caption is made when the setting is free or there is no control.
    if (!isLocked(name) || controls.isEmpty())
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
    // Only the first control drives the caption's visibility.
    new FollowsControl(controls.first(), label);
    return label;
}
