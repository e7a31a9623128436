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
    // The watcher is switched on and off but does not watch the application
    // folders yet, so its alerts are not offered: the row stays disabled.
    Q_PROPERTY(bool offered READ offered CONSTANT)

public:
    explicit LeftoverAlertsSection(QObject *parent = nullptr);

    bool watch() const { return m_watch; }
    bool offered() const { return false; }

    Q_INVOKABLE void setWatch(bool on);

signals:
    void changed();

private:
    bool m_watch;
};
