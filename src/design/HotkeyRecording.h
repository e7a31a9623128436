#pragma once

#include "foundation/ClockTimer.h"
#include "foundation/KeyCombo.h"

#include <QObject>
#include <QQmlEngine>
#include <optional>

class Hotkeys;

// The state of one shortcut recorder (`HotkeyRecorder` in QML): the action's
// combination, whether it is recording, and the hint after a refused key.
// While recording, every key press goes here and no further: the
// system-wide shortcuts are paused meanwhile.
class HotkeyRecording : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString action READ action WRITE setAction NOTIFY actionChanged)
    Q_PROPERTY(QString display READ display NOTIFY comboChanged)
    Q_PROPERTY(bool recording READ recording NOTIFY recordingChanged)
    Q_PROPERTY(QString hint READ hint NOTIFY hintChanged)
public:
    explicit HotkeyRecording(QObject *parent = nullptr);
    // Records into `hotkeys` instead of the shared instance.
    HotkeyRecording(Hotkeys &hotkeys, QObject *parent = nullptr);
    // A recorder that goes while recording gives the shortcuts back.
    ~HotkeyRecording() override;

    QString action() const { return m_action; }
    void setAction(const QString &action);
    QString display() const { return m_combo ? m_combo->display : QString(); }
    bool recording() const { return m_recording; }
    QString hint() const { return m_hint; }

    // The view appeared: the bound combination is read again.
    Q_INVOKABLE void load();
    // The button: stops recording, or starts it.
    Q_INVOKABLE void toggle();
    Q_INVOKABLE void stop();
    // A key press of Qt (key, modifiers, text). True when it was taken
    // (always while recording).
    Q_INVOKABLE bool keyPressed(int key, int modifiers);

    // The macOS virtual key code of a Qt key, with the character it types
    // without modifiers on a US layout; none for keys without one.
    struct MacKey
    {
        quint32 code;
        QString characters;
    };
    static std::optional<MacKey> macKey(int qtKey);
    // Carbon modifiers of Qt's: Meta (the Super key here) is command.
    static quint32 carbonModifiers(int qtModifiers);

    // The hint's 2.5 s on the shared clock.
    ClockTimer &hintTimer() { return m_hintTimer; }

signals:
    void actionChanged();
    void comboChanged();
    void recordingChanged();
    void hintChanged();

private:
    void setHint(const QString &hint);
    void setCombo(const std::optional<KeyCombo> &combo);

    Hotkeys *m_hotkeys;
    QString m_action;
    std::optional<KeyCombo> m_combo;
    bool m_recording = false;
    QString m_hint;
    ClockTimer m_hintTimer;
};
