#include "tools/WindowSnap.h"

#include "tools/ToolsSettings.h"

WindowSnap::WindowSnap(QObject *parent)
    : QObject(parent)
{
    ToolsSettings::windowSnapTrigger.onChanged(this, [this] { emit triggerChanged(); });
}

WindowSnap &WindowSnap::shared()
{
    static WindowSnap *snap = new WindowSnap;
    return *snap;
}

SnapTrigger WindowSnap::trigger() const
{
    return ToolsSettings::windowSnapTrigger.get();
}

void WindowSnap::setTrigger(SnapTrigger trigger)
{
    ToolsSettings::windowSnapTrigger.set(trigger);
}
