// Private window messages between our widgets: a QEvent that carries a message number, a WPARAM
// and an LPARAM, and brings back a result. SendMessage runs the receiver's handler to completion
// (QCoreApplication::sendEvent); PostMessage queues it. A receiver dispatches the messages it
// knows through its message map: a table of (message, handler) pairs.
#pragma once

#include <QCoreApplication>
#include <QEvent>

#include <cstdint>
#include <span>

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

inline constexpr unsigned WM_USER = 0x0400;

class CWindowMessage : public QEvent {
public:
    CWindowMessage(unsigned message, WPARAM wParam, LPARAM lParam)
        : QEvent(EventType()), m_nMessage(message), m_wParam(wParam), m_lParam(lParam) {}

    static QEvent::Type EventType() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    unsigned Message() const { return m_nMessage; }
    WPARAM WParam() const { return m_wParam; }
    LPARAM LParam() const { return m_lParam; }
    LRESULT Result() const { return m_lResult; }
    void SetResult(LRESULT result) { m_lResult = result; }

private:
    unsigned m_nMessage;
    WPARAM m_wParam;
    LPARAM m_lParam;
    LRESULT m_lResult = 0;
};

// Runs the receiver's handler now and returns its result; 0 when there is no receiver or it does
// not handle the message.
inline LRESULT SendMessage(QObject* receiver, unsigned message, WPARAM wParam = 0,
                           LPARAM lParam = 0) {
    if (receiver == nullptr)
        return 0;
    CWindowMessage event(message, wParam, lParam);
    QCoreApplication::sendEvent(receiver, &event);
    return event.Result();
}

// Queues the message; it is handled when the event loop next runs.
inline void PostMessage(QObject* receiver, unsigned message, WPARAM wParam = 0, LPARAM lParam = 0) {
    if (receiver != nullptr)
        QCoreApplication::postEvent(receiver, new CWindowMessage(message, wParam, lParam));
}

template <typename Receiver> struct MessageMapEntry {
    unsigned message;
    LRESULT (Receiver::*handler)(WPARAM, LPARAM);
};

// Call from the receiver's event(): true when `event` was a message found in `map` (its handler
// ran and the result is stored in the event).
template <typename Receiver>
bool DispatchMessage(Receiver* receiver, QEvent* event,
                     std::span<const MessageMapEntry<Receiver>> map) {
    if (event->type() != CWindowMessage::EventType())
        return false;
    auto* message = static_cast<CWindowMessage*>(event);
    for (const auto& entry : map) {
        if (entry.message == message->Message()) {
            message->SetResult((receiver->*entry.handler)(message->WParam(), message->LParam()));
            return true;
        }
    }
    return false;
}
