#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

// A private D-Bus bus of its own with one python3-dbusmock service on it:
// either a bare object whose methods the test adds (`addMethod`), or one of
// dbusmock's templates. The service logs every call it receives. The bus
// stands for the session bus or, for services that live there, the system
// bus; the code under test is handed its address.
class PrivateMockBus
{
public:
    struct Service
    {
        QString name = {};
        QString path = {};
        QString interface = {};
        // A dbusmock template ("logind") instead of the bare object above.
        QString templateName = {};
        // The service belongs on the system bus.
        bool system = false;
    };

    explicit PrivateMockBus(const Service &service);
    ~PrivateMockBus();
    PrivateMockBus(const PrivateMockBus &) = delete;
    PrivateMockBus &operator=(const PrivateMockBus &) = delete;

    // The bus and the service are up; when not, why.
    bool isUp() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString address() const { return m_address; }

    // What the service was called with so far, one call a line.
    QString callLog() const;
    // Adds (or replaces) a method of the bare object: its interface (empty:
    // the service's), argument and reply signatures and the Python body that
    // sets `ret`.
    bool addMethod(const QString &name, const QString &inSignature, const QString &outSignature, const QString &code,
                   const QString &interface = QString());
    // Calls `method` of `interface` on the object at `path` (empty: the
    // service's own) and says whether it answered without an error.
    bool call(const QString &interface, const QString &method, const QVariantList &arguments,
              const QString &path = QString());

private:
    Service m_service;
    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_daemon;
    QString m_address;
    QString m_error;
    QString m_connection;
};
