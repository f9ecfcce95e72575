#include "HeldKeys.h"

#include "DetectableRepeat.h"

#include <QGuiApplication>

namespace {
// X11 sends a repeat's press right behind its release; a real press after a release is
// never this quick.
constexpr int PairSettleMs = 40;

int settle = -1; // not yet known: asked of the window system on first use
} // namespace

int HeldKeys::settleMs()
{
    if (settle < 0)
        settle = repeatsDetectable() ? 0 : PairSettleMs;
    return settle;
}

void HeldKeys::setSettleMs(int ms) { settle = ms; }

HeldKeys::HeldKeys(QObject *parent)
    : QObject(parent)
{
    m_settle.setSingleShot(true);
    connect(&m_settle, &QTimer::timeout, this, &HeldKeys::flush);
    // Asked now, before a key is held: a repeat the server sent before it agreed would come
    // as a release and a press like any other.
    settleMs();
    // A release made while another program had the keyboard never reaches us: a key seen
    // down before must not make the next real press look like its repeat.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive)
                m_down.clear();
        });
    }
}

bool HeldKeys::press(int key, bool markedRepeat)
{
    if (m_pending == key) {
        // The release just before was half of a repeat: the key is still held.
        m_settle.stop();
        m_pending = 0;
        m_down.insert(key);
        return false;
    }
    if (markedRepeat || m_down.contains(key)) {
        m_down.insert(key);
        return false;
    }
    flush(); // another key's release is reported first
    m_down.insert(key);
    return true;
}

void HeldKeys::release(int key, bool markedRepeat)
{
    if (markedRepeat)
        return;
    m_down.remove(key);
    flush();
    m_pending = key;
    if (settleMs() <= 0)
        flush();
    else
        m_settle.start(settleMs());
}

void HeldKeys::forget(int key) { m_down.remove(key); }

void HeldKeys::flush()
{
    m_settle.stop();
    const int key = m_pending;
    m_pending = 0;
    if (key)
        emit released(key);
}

void HeldKeys::reset()
{
    m_settle.stop();
    m_pending = 0;
    m_down.clear();
}
