#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <functional>
#include <utility>

// The small pool that takes status samples (volume and memory figures, the
// running applications): kept apart from the global pool so that a long scan
// never holds a sample back.
QThreadPool &samplingPool();

// Takes samples of something slow to read (the disk, /proc) off the GUI thread
// for an object that lives on it, and hands each result to that object on its
// own thread. At most one sample is in flight and one pending: requests made
// while a sample is out fold into the pending one, so a burst costs two
// samples and the last result always comes from after the last request.
// Results arrive in the order they were taken and never after the owner is
// gone. Every member is called on the owner's thread.
template<typename T>
class CoalescedSampler
{
public:
    CoalescedSampler(QObject *owner, std::function<T()> sample, std::function<void(const T &)> publish)
        : m_owner(owner)
        , m_sample(std::move(sample))
        , m_publish(std::move(publish))
    {
    }
    CoalescedSampler(const CoalescedSampler &) = delete;
    CoalescedSampler &operator=(const CoalescedSampler &) = delete;

    void request()
    {
        if (m_inFlight) {
            m_pending = true;
            return;
        }
        start();
    }

    // Whether a sample is out or waiting to go.
    bool busy() const { return m_inFlight || m_pending; }

private:
    void start()
    {
        m_inFlight = true;
        QPointer<QObject> owner(m_owner);
        samplingPool().start([owner, self = this, sample = m_sample] {
            T value = sample();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [owner, self, value = std::move(value)] {
                    // The sampler is a member of its owner: alive while it is.
                    if (owner)
                        self->finish(value);
                },
                Qt::QueuedConnection);
        });
    }

    void finish(const T &value)
    {
        m_inFlight = false;
        // The pending sample goes out first, so that whoever hears of this
        // result already sees that a newer one is on its way.
        if (std::exchange(m_pending, false))
            start();
        m_publish(value);
    }

    QObject *m_owner;
    std::function<T()> m_sample;
    std::function<void(const T &)> m_publish;
    bool m_inFlight = false;
    bool m_pending = false;
};
