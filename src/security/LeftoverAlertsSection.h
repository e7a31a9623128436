#pragma once

#include <QObject>
#include <QQmlEngine>

// The leftover alerts' row of the settings page: the application watcher's
// switch, read when the page is made and written at once, starting or
// stopping the watcher. Main thread only.
class LeftoverAlertsSection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings page")
    Q_PROPERTY(bool watch READ watch NOTIFY changed)

public:
    explicit LeftoverAlertsSection(QObject *parent = nullptr);

    bool watch() const { return m_watch; }

    Q_INVOKABLE void setWatch(bool on);

signals:
    void changed();

private:
    bool m_watch;
};
