#pragma once

#include <QObject>
#include <QQmlEngine>

// The mascot's tab of the settings page: how often it talks, its sayings,
// its look by the time of day and its company beside the pages. The values
// follow the user defaults while the page lives; each setter writes its key
// at once. Main thread only.
class MascotSettingsSection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings page")
    Q_PROPERTY(int chatty READ chatty NOTIFY changed)
    Q_PROPERTY(bool wisdom READ wisdom NOTIFY changed)
    Q_PROPERTY(bool companion READ companion NOTIFY changed)
    Q_PROPERTY(bool lookByTime READ lookByTime NOTIFY changed)
    // Whether the mascot's rhythm runs in this program: the rows that only
    // it reads stay disabled otherwise.
    Q_PROPERTY(bool built READ built CONSTANT)

public:
    explicit MascotSettingsSection(QObject *parent = nullptr);

    int chatty() const;
    bool wisdom() const;
    bool companion() const;
    bool lookByTime() const;
    bool built() const { return m_built; }

    Q_INVOKABLE void setChatty(int level);
    Q_INVOKABLE void setWisdom(bool on);
    Q_INVOKABLE void setCompanion(bool on);
    Q_INVOKABLE void setLookByTime(bool on);

signals:
    void changed();

private:
    bool m_built;
};
