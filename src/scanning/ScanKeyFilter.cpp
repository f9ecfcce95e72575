#include "ScanKeyFilter.h"

#include "ScanEngine.h"

#include "app/ScanOptions.h"
#include "app/SwitchNames.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {
// X11 sends a repeat's press right behind its release; a real press after a release is
// never this quick.
int settleMs = 40;
} // namespace

void ScanKeyFilter::setReleaseSettleMs(int ms) { settleMs = ms; }
int ScanKeyFilter::releaseSettleMs() { return settleMs; }

ScanKeyFilter::ScanKeyFilter(ScanEngine &engine, std::function<bool(QObject *)> ownsKey, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_ownsKey(std::move(ownsKey))
{
    m_settle.setSingleShot(true);
    connect(&m_settle, &QTimer::timeout, this, &ScanKeyFilter::releaseNow);
}

int ScanKeyFilter::scanKeyCode(int qtKey)
{
    // The step switch first, should both name the same key.
    if (qtKey == ScanOptions.Switch1)
        return KeySpace;
    if (qtKey == ScanOptions.Switch2 || (qtKey == Qt::Key_Enter && ScanOptions.Switch2 == Qt::Key_Return))
        return KeyEnter; // the keypad's enter with the main one
    return 0;
}

int ScanKeyFilter::mouseSwitchCode(Qt::MouseButton button)
{
    const int code = button == Qt::LeftButton ? SwitchMouseLeft : button == Qt::RightButton ? SwitchMouseRight : 0;
    if (code == 0)
        return 0;
    return code == ScanOptions.Switch1 ? KeySpace : code == ScanOptions.Switch2 ? KeyEnter : 0;
}

// A mouse button that is a switch: press and release as for a key, and never a click.
bool ScanKeyFilter::mouseSwitch(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    const int code = mouseSwitchCode(static_cast<QMouseEvent *>(event)->button());
    if (code == 0 || !ScanEngine::takesKey(code) || !m_ownsKey(watched) || m_engine.switchesTakenByOthers())
        return false;
    releaseNow();
    if (type == QEvent::MouseButtonPress)
        m_engine.keyPressed(code, false);
    else if (type == QEvent::MouseButtonRelease)
        m_engine.keyReleased(code, false);
    event->accept();
    return true; // the double click's own event: its press came before
}

void ScanKeyFilter::releaseNow()
{
    m_settle.stop();
    const int key = m_pendingKey;
    m_pendingKey = 0;
    if (key)
        m_engine.keyReleased(key, false);
}

bool ScanKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (mouseSwitch(watched, event))
        return true;
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const int code = scanKeyCode(key->key());
    if (code == 0 || !m_ownsKey(watched))
        return false;
    if (type == QEvent::ShortcutOverride)
        return false;

    bool repeat = key->isAutoRepeat();
    if (type == QEvent::KeyPress) {
        if (m_pendingKey == code) {
            // The release just before was half of a repeat: the key is still held.
            m_settle.stop();
            m_pendingKey = 0;
            repeat = true;
        } else {
            releaseNow(); // another key: the earlier release acts first
        }
        const bool handled = m_engine.keyPressed(code, repeat);
        if (handled)
            event->accept();
        return handled;
    }

    // A release: scanning's if the engine takes it; it acts once the key has stayed up.
    if (!ScanEngine::takesKey(code))
        return false;
    event->accept();
    if (!repeat) {
        releaseNow();
        m_pendingKey = code;
        if (settleMs <= 0)
            releaseNow();
        else
            m_settle.start(settleMs);
    }
    return true;
}
