#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// The file workbench's intake: the files waiting for an operation, a busy
// mark while an intake or an operation runs, and a one-line notice for the
// user. The operations themselves are not part of this build yet; the
// intake only keeps what it was given.
class FileWorkbench : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(int inputCount READ inputCount NOTIFY inputsChanged)
public:
    explicit FileWorkbench(QObject *parent = nullptr);
    static FileWorkbench &shared();

    bool busy() const { return m_busy; }
    void setBusy(bool value);
    QString notice() const { return m_notice; }
    void setNotice(const QString &value);

    const QList<QUrl> &inputs() const { return m_inputs; }
    int inputCount() const { return int(m_inputs.size()); }
    // Adds files to the intake, skipping ones already there.
    void addInputs(const QList<QUrl> &urls);
    void clearInputs();

signals:
    void busyChanged();
    void noticeChanged();
    void inputsChanged();

private:
    bool m_busy = false;
    QString m_notice;
    QList<QUrl> m_inputs;
};
