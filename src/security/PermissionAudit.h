#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

// Who holds the sensitive permissions, as the system's permission store
// tells it, with applications that are no longer installed flagged; or,
// where no store answers, a line that says so. Main thread; read on a worker.
class PermissionAudit : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the security page's permission audit")
    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    // Each {service, app, granted, installed, title, detail}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(int goneCount READ goneCount NOTIFY changed)
public:
    // `busAddress`: another bus than the session's (tests).
    explicit PermissionAudit(QObject *parent = nullptr, QString busAddress = QString());

    bool available() const { return m_available; }
    bool loaded() const { return m_loaded; }
    QVariantList rows() const { return m_rows; }
    int goneCount() const { return m_gone; }

    Q_INVOKABLE void refresh();

signals:
    void changed();

private:
    bool m_available = false;
    bool m_loaded = false;
    QVariantList m_rows;
    int m_gone = 0;
    quint64 m_generation = 0;
    QString m_busAddress;
};
