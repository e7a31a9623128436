#pragma once

#include "platform/windows/GlobalHotkeys.h"

#include <QMap>
#include <QPair>
#include <QSet>

// A desktop hot-key service that records what is registered and refuses the
// combinations a test names (as if another program held them). `press`
// reports a press as the desktop would.
class FakeGlobalHotkeys : public platform::GlobalHotkeys
{
public:
    using Combo = QPair<quint32, quint32>; // key code, Carbon mask

    bool registerKey(quint32 id, quint32 keyCode, quint32 carbonMods) override
    {
        if (refused.contains({keyCode, carbonMods}) || registered.contains(id))
            return false;
        registered.insert(id, {keyCode, carbonMods});
        return true;
    }
    void unregisterKey(quint32 id) override { registered.remove(id); }
    void press(quint32 id) { emit pressed(id); }

    QSet<Combo> refused;
    QMap<quint32, Combo> registered; // by id
};
