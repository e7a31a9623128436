#pragma once

#include "foundation/HotkeyAction.h"
#include "foundation/KeyCombo.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <functional>
#include <optional>

namespace platform {
class GlobalHotkeys;
}

// The system-wide shortcuts of the nine actions: three defaults plus what the
// user recorded ("hotkeys", "hotkeysCleared"), registered with the desktop's
// hot-key service under their positions, and temporary hot keys of other
// features under identifiers from 1000 on. A registration the desktop
// refuses leaves that action without a shortcut, silently. Main thread.
class Hotkeys : public QObject
{
    Q_OBJECT
public:
    using Bindings = QMap<HotkeyAction::Value, KeyCombo>;

    // `service` must outlive the instance.
    explicit Hotkeys(platform::GlobalHotkeys &service, QObject *parent = nullptr);
    ~Hotkeys() override;

    static Hotkeys &shared();
    // ⌥⌘T opens the window, ⌥⌘K the palette, ⌃⌘V the clipboard history.
    static const Bindings &defaults();

    // The effective bindings: the stored ones, plus each default whose action
    // is unbound and not cleared and whose combination is free.
    Bindings bindings() const;
    // Records (or, with none, clears) the shortcut of `action`, stores and
    // re-registers everything.
    void setBinding(const std::optional<KeyCombo> &combo, HotkeyAction action);
    void save(const Bindings &bindings);

    // Presses of registered keys reach `actionPressed` or their closure. Once.
    void installHandler();
    // Replaces every permanent registration by the current bindings.
    void registerAll();
    // The actions whose shortcut the desktop accepted at the last registerAll.
    QList<HotkeyAction> registeredActions() const;
    // While a shortcut is being recorded the permanent registrations are
    // withdrawn: the desktop would otherwise take a combination already in
    // use and run its action, and the recorder would never see the keys.
    // Each pause is ended by one resume, which registers everything again.
    void pauseForRecording();
    void resumeAfterRecording();

    std::optional<quint32> registerTemporary(quint32 keyCode, quint32 carbonMods, std::function<void()> action);
    void unregisterTemporary(std::optional<quint32> id);

signals:
    // A registered shortcut was pressed (delivered on the main thread).
    void actionPressed(HotkeyAction action);
    // The stored bindings changed.
    void bindingsChanged();

private:
    void dispatch(quint32 id);

    platform::GlobalHotkeys &m_service;
    QSet<int> m_registered; // positions
    bool m_handlerInstalled = false;
    int m_recordingPauses = 0;
    QHash<quint32, std::function<void()>> m_temporary;
    quint32 m_nextTemporaryID = 1000;
};
