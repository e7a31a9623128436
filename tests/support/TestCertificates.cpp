/*
 * Makes a throwaway certificate authority and a server certificate signed by it, and can add that
 * authority to the process's default TLS configuration. The constructor runs openssl three times
 * in the temporary folder, loads the PEM files and fills m_server last. An early return therefore
 * leaves m_server null, which is what isValid() reports. trust() saves the default configuration
 * before changing it, and the destructor puts it back.
 */
#include "support/TestCertificates.h"

#include <QFile>
#include <QProcess>
#include <QSslKey>

namespace {

bool openssl(const QString &folder, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("openssl"), arguments);
    // No time limit. A program that cannot start, a crash and a non-zero exit code all give false,
    // which ends the && chain in the constructor.
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TestCertificates::TestCertificates()
{
    const QString dir = m_dir.path();
    QFile extensions(m_dir.filePath(QStringLiteral("server.ext")));
    if (!extensions.open(QIODevice::WriteOnly))
        return;
    // The signing step takes its extensions from this file, so a client can match the server as
    // either localhost or 127.0.0.1.
    extensions.write("subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
    extensions.close();
    const QStringList key{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    const bool made =
        openssl(dir, QStringList{"req", "-x509"} + key
                         + QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-subj", "/CN=Loopback Test CA", "-days",
                                       "2", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                                       "keyUsage=critical,keyCertSign,cRLSign"})
        && openssl(dir, QStringList{"req"} + key
                            + QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost"})
        && openssl(dir, {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                         "-out", "server.pem", "-days", "2", "-extfile", "server.ext"});
    if (!made)
        return;
    m_authority = QSslCertificate(read(m_dir.filePath(QStringLiteral("ca.pem"))));
    const QSslCertificate certificate(read(m_dir.filePath(QStringLiteral("server.pem"))));
    const QSslKey privateKey(read(m_dir.filePath(QStringLiteral("server.key"))), QSsl::Ec);
    if (m_authority.isNull() || certificate.isNull() || privateKey.isNull())
        return;
    QSslConfiguration server = QSslConfiguration::defaultConfiguration();
    server.setLocalCertificate(certificate);
    server.setPrivateKey(privateKey);
    // The server asks its clients for no certificate.
    server.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server = server;
}

TestCertificates::~TestCertificates()
{
    if (m_before)
        QSslConfiguration::setDefaultConfiguration(*m_before);
}

void TestCertificates::trust()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // Saved on the first call only: a second call would otherwise save a configuration that
    // already holds the authority.
    if (!m_before)
        m_before = configuration;
    configuration.addCaCertificate(m_authority);
    QSslConfiguration::setDefaultConfiguration(configuration);
}
