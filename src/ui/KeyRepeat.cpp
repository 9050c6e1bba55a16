#include "ui/KeyRepeat.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QWindow>

#include <cstdlib>
#include <xcb/xcb.h>
// xkb.h names a field "explicit".
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

namespace velorin::KeyRepeat {

namespace {

// Asks the X server, for this program's connection only, to send repeated
// presses without the releases between them.
bool enableDetectableAutoRepeat()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    // Qt has already set up XKB on its connection (it reads the keymap with it).
    const std::uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    xcb_generic_error_t *error = nullptr;
    xcb_xkb_per_client_flags_reply_t *reply = xcb_xkb_per_client_flags_reply(
        connection, xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0), &error);
    const bool on = reply && (reply->supported & flag) && (reply->value & flag);
    std::free(reply);
    std::free(error);
    return on;
}

class Watcher : public QObject {
public:
    explicit Watcher(QObject *parent) : QObject(parent)
    {
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] { m_down.clear(); });
    }

    bool serverPressesOnly = false;

    bool isRepeat(const QKeyEvent *event) const
    {
        if (event->isAutoRepeat())
            return true;
        return event == m_last && event->type() == m_lastType && event->timestamp() == m_lastTime && m_lastRepeat;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // Each key event from the system reaches its window first, then
        // travels on (the same event) to the widget with the focus.
        if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && event->spontaneous() &&
            watched->isWindowType())
            take(static_cast<const QKeyEvent *>(event));
        return false;
    }

private:
    void take(const QKeyEvent *event)
    {
        const quint32 key = event->nativeScanCode() ? event->nativeScanCode() : quint32(event->key());
        bool repeat = event->isAutoRepeat();
        if (event->type() == QEvent::KeyPress) {
            repeat = repeat || m_down.contains(key);
            m_down.insert(key);
        } else if (!repeat) {
            m_down.remove(key);
        }
        m_last = event;
        m_lastType = event->type();
        m_lastTime = event->timestamp();
        m_lastRepeat = repeat;
    }

    QSet<quint32> m_down;  // native scan codes (Qt key codes where there are none)
    // The event being delivered and what it is; compared whole so a later
    // event at the same address is not taken for it.
    const QKeyEvent *m_last = nullptr;
    QEvent::Type m_lastType = QEvent::None;
    quint64 m_lastTime = 0;
    bool m_lastRepeat = false;
};

QPointer<Watcher> &watcher()
{
    static QPointer<Watcher> w;
    return w;
}

}  // namespace

void install()
{
    if (watcher() || !qGuiApp)
        return;
    auto *w = new Watcher(qGuiApp);
    qGuiApp->installEventFilter(w);
    w->serverPressesOnly = enableDetectableAutoRepeat();
    watcher() = w;
}

bool isRepeat(const QKeyEvent *event)
{
    return watcher() ? watcher()->isRepeat(event) : event->isAutoRepeat();
}

bool serverRepeatsPressesOnly()
{
    return watcher() && watcher()->serverPressesOnly;
}

}  // namespace velorin::KeyRepeat
