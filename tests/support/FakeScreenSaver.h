#pragma once

#include "platform/desktop/ScreenSaver.h"

#include <QCoreApplication>
#include <QList>
#include <QSet>
#include <QStringList>

// A screen saver a test scripts; installed while the object lives. Answers
// inhibitions on the next turn of the event loop, as the bus would, or only
// when told (`answerLater`); records every call.
class FakeScreenSaver : public platform::ScreenSaver
{
public:
    FakeScreenSaver() { install(this); }
    ~FakeScreenSaver() override { install(nullptr); }

    // Inhibitions are refused (cookie 0).
    bool refuse = false;
    // Answers wait for `answer()`.
    bool answerLater = false;
    // The cookies handed out and not given back.
    QSet<quint32> held;
    // "Inhibit <reason>", "UnInhibit <cookie>", "SetActive".
    QStringList calls;

    void inhibit(const QString &reason, std::function<void(quint32 cookie)> done) override
    {
        calls << QStringLiteral("Inhibit ") + reason;
        const quint32 cookie = refuse ? 0 : m_next++;
        if (cookie)
            held.insert(cookie);
        m_waiting << [done = std::move(done), cookie] { done(cookie); };
        if (!answerLater)
            QMetaObject::invokeMethod(
                qApp, [this] { answer(); }, Qt::QueuedConnection);
    }
    void uninhibit(quint32 cookie) override
    {
        calls << QStringLiteral("UnInhibit %1").arg(cookie);
        held.remove(cookie);
    }
    void activate() override { calls << QStringLiteral("SetActive"); }

    // Delivers the answers waiting.
    void answer()
    {
        const QList<std::function<void()>> waiting = std::exchange(m_waiting, {});
        for (const std::function<void()> &deliver : waiting)
            deliver();
    }

private:
    quint32 m_next = 7;
    QList<std::function<void()>> m_waiting;
};
