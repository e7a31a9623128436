#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A private bus standing in for the system bus while it lives
// (VESK_TEST_SYSTEM_BUS names it), with one python3-dbusmock template on it
// that owns `service`.
class PrivateSystemBus
{
public:
    PrivateSystemBus(const QString &templatePath, const QString &service);
    ~PrivateSystemBus();
    PrivateSystemBus(const PrivateSystemBus &) = delete;
    PrivateSystemBus &operator=(const PrivateSystemBus &) = delete;

    // The bus and the service are up; when not, why.
    bool isUp() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

private:
    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_service;
    QString m_error;
};
