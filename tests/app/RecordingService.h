#pragma once

#include "foundation/Service.h"

#include <QStringList>

// A service that writes "<name>.start" and "<name>.stop" into a shared log,
// then hands the call to a real service when it wraps one.
class RecordingService : public Service
{
public:
    RecordingService(QString name, QStringList &log, Service *inner = nullptr, bool planned = false)
        : m_name(std::move(name))
        , m_log(log)
        , m_inner(inner)
        , m_planned(planned)
    {
    }

    QString name() const override { return m_name; }
    void start() override
    {
        m_log << m_name + QStringLiteral(".start");
        if (m_inner)
            m_inner->start();
    }
    void stop() override
    {
        m_log << m_name + QStringLiteral(".stop");
        if (m_inner)
            m_inner->stop();
    }
    bool isPlanned() const override { return m_planned; }

private:
    QString m_name;
    QStringList &m_log;
    Service *m_inner;
    bool m_planned;
};
