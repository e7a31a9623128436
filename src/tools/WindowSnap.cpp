#include "tools/WindowSnap.h"

#include "foundation/Defaults.h"

namespace {
const QString kTriggerKey = QStringLiteral("windowSnapTrigger");
}

WindowSnap::WindowSnap(QObject *parent)
    : QObject(parent)
{
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString &key) {
        if (key == kTriggerKey)
            emit triggerChanged();
    });
}

WindowSnap &WindowSnap::shared()
{
    static WindowSnap *snap = new WindowSnap;
    return *snap;
}

SnapTrigger WindowSnap::trigger() const
{
    return SnapTrigger::fromRawValue(Defaults::shared().stringOr(kTriggerKey, QString())).value_or(SnapTrigger::fn);
}

void WindowSnap::setTrigger(SnapTrigger trigger)
{
    Defaults::shared().setValue(kTriggerKey, trigger.rawValue());
}
