#pragma once

#include <QObject>
#include <QQmlEngine>

// The notch group of the settings page: the panel's switch (which cannot be
// operated in safe mode) and the panel's own settings: layout, glass, hover
// delay and preview, and the agenda line with its access. The values follow
// the user defaults while the page lives; the switch also opens or closes the
// panel. Main thread only.
class NotchSettingsSection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings page")
    Q_PROPERTY(bool on READ on NOTIFY changed)
    Q_PROPERTY(bool safeMode READ safeMode NOTIFY changed)
    Q_PROPERTY(bool classic READ classic WRITE setClassic NOTIFY changed)
    Q_PROPERTY(bool frostedGlass READ frostedGlass WRITE setFrostedGlass NOTIFY changed)
    Q_PROPERTY(bool hoverPreview READ hoverPreview WRITE setHoverPreview NOTIFY changed)
    Q_PROPERTY(int hoverDelay READ hoverDelay WRITE setHoverDelay NOTIFY changed)
    Q_PROPERTY(bool agendaOn READ agendaOn NOTIFY changed)
    Q_PROPERTY(bool agendaAuthorized READ agendaAuthorized NOTIFY changed)

public:
    explicit NotchSettingsSection(QObject *parent = nullptr);

    bool on() const;
    bool safeMode() const;
    bool classic() const;
    bool frostedGlass() const;
    bool hoverPreview() const;
    int hoverDelay() const;
    bool agendaOn() const;
    bool agendaAuthorized() const;

    Q_INVOKABLE void setOn(bool on);
    void setClassic(bool value);
    void setFrostedGlass(bool value);
    void setHoverPreview(bool value);
    void setHoverDelay(int ms);
    // Stores the switch; off stops the agenda, on starts it and asks for
    // calendar access where it is missing.
    Q_INVOKABLE void setAgendaOn(bool on);
    Q_INVOKABLE void requestCalendarAccess();

signals:
    void changed();
};
