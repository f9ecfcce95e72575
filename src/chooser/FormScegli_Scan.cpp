// Switch scanning on the chooser: the key receivers, the timer and the start of a scan at
// each activation. The scan itself (order, hidden cells, choice) is ChooserScan's; it drives
// the eight cells through isCellShown, paintCell and chooseCell.
#include "FormScegli.h"

#include "widgets/KeyReceiver.h"
#include "app/Settings.h"
#include "scanning/ScanKeyFilter.h"

#include <QApplication>
#include <QTimer>

void FormScegli::createScan()
{
    m_scan = std::make_unique<ChooserScan>(static_cast<ChooserCells &>(*this), ScanIndex);
    Timer1()->setObjectName(QStringLiteral("Timer1"));
    // Space and enter belong to the scan whichever widget of this screen has the focus.
    qApp->installEventFilter(new ScanKeyFilter(
        m_scan->engine(),
        [this](QObject *receiver) {
            auto *w = qobject_cast<QWidget *>(receiver);
            return w && w->window() == this;
        },
        this));
}

QTimer *FormScegli::Timer1() const { return &m_scan->engine().timer(); }

void FormScegli::startScan()
{
    if (Settings.InputMode == 0) {
        m_scan->engine().setTimerEnabled(false);
        return;
    }
    m_scan->engine().setTimerEnabled(true);
    m_scan->start();
    m_scan->engine().setAutomaticInterval();
}

void FormScegli::Form_Deactivate() { m_scan->engine().setTimerEnabled(false); }

void FormScegli::focusReceiver(Receiver r)
{
    if (r == Receiver::Manual)
        m_manual->setFocus();
    else if (r == Receiver::Automatic)
        m_automatic->setFocus();
}

void FormScegli::PictureScansioneManuale_KeyUp(int KeyCode) { m_scan->engine().PictureScansioneManuale_KeyUp(KeyCode); }
void FormScegli::PictureScansioneAutomatica_KeyDown(int KeyCode)
{
    m_scan->engine().PictureScansioneAutomatica_KeyDown(KeyCode);
}
void FormScegli::PictureScansioneAutomatica_KeyUp(int KeyCode)
{
    m_scan->engine().PictureScansioneAutomatica_KeyUp(KeyCode);
}
void FormScegli::Timer1_Timer() { m_scan->engine().Timer1_Timer(); }
