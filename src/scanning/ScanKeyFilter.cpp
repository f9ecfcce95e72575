#include "ScanKeyFilter.h"

#include "ScanEngine.h"

#include <QKeyEvent>

ScanKeyFilter::ScanKeyFilter(ScanEngine &engine, std::function<bool(QObject *)> ownsKey, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_ownsKey(std::move(ownsKey))
{
}

int ScanKeyFilter::scanKeyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Space: return KeySpace;
    case Qt::Key_Return:
    case Qt::Key_Enter: return KeyEnter;
    default: return 0;
    }
}

bool ScanKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const int code = scanKeyCode(key->key());
    if (code == 0 || !m_ownsKey(watched))
        return false;
    if (type == QEvent::ShortcutOverride)
        return false;
    const bool handled = type == QEvent::KeyPress ? m_engine.keyPressed(code, key->isAutoRepeat())
                                                  : m_engine.keyReleased(code, key->isAutoRepeat());
    if (handled)
        event->accept();
    return handled;
}
