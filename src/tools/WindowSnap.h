#pragma once

#include "tools/SnapTrigger.h"

#include <QObject>

// Window snapping: holding the trigger key and moving the pointer places the
// front window. So far it keeps its trigger; the key monitors and the wheel
// come with the desktop tools.
class WindowSnap : public QObject
{
    Q_OBJECT
public:
    static WindowSnap &shared();

    // From "windowSnapTrigger"; `fn` when unset or unknown.
    SnapTrigger trigger() const;
    // Stores the trigger's raw value under "windowSnapTrigger"; the next key
    // event uses it.
    void setTrigger(SnapTrigger trigger);

signals:
    void triggerChanged();

private:
    explicit WindowSnap(QObject *parent = nullptr);
};
