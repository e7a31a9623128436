#pragma once

#include <QSslConfiguration>
#include <QTemporaryDir>
#include <optional>

// A throwaway certificate authority and a "localhost" server certificate it
// signed, made with the openssl tool for one test. trust() adds the authority
// to this test program's default TLS configuration only, so the code under
// test reaches a loopback HTTPS server as it would a real one.
class TestCertificates
{
public:
    TestCertificates();
    ~TestCertificates();
    TestCertificates(const TestCertificates &) = delete;
    TestCertificates &operator=(const TestCertificates &) = delete;
    bool isValid() const { return !m_server.isNull(); }
    // For LoopbackHttpServer's TLS constructor.
    QSslConfiguration server() const { return m_server; }
    // Trusts the authority in this process while this object lives.
    void trust();
    // The authority's certificate (PEM), for a child process to trust.
    QString authorityFile() const { return m_dir.filePath(QStringLiteral("ca.pem")); }

private:
    QTemporaryDir m_dir;
    QSslConfiguration m_server;
    QSslCertificate m_authority;
    std::optional<QSslConfiguration> m_before;
};
