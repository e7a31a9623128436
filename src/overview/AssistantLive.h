#pragma once

#include "overview/AssistantFacts.h"

#include <QFuture>

// What the assistant reads of the machine and of the other modules for its
// live replies. The application hands one in at start (the overview does not
// reach the storage or apps modules itself); tests hand in fakes. Every read
// that takes time runs off the GUI thread and comes back as a future; the
// futures never fail (missing data reads as absent).
class AssistantLive
{
public:
    virtual ~AssistantLive() = default;

    // A new free-up plan for the target named in the question, if any.
    virtual QFuture<AssistantFacts::FreeUp> freeUp(const QString &question) = 0;
    // The last checkup; GUI thread, at once.
    virtual AssistantFacts::Checkup checkup() = 0;
    // The busy processes and a snapshot, sampled together.
    virtual QFuture<AssistantFacts::Activity> activity() = 0;
    virtual QFuture<AssistantFacts::Space> space() = 0;
    virtual QFuture<std::optional<AssistantFacts::DiskWear>> diskWear() = 0;
    // None without a battery.
    virtual QFuture<std::optional<AssistantFacts::Battery>> battery() = 0;
    // Every launch item, disabled ones included.
    virtual QFuture<int> launchItemCount() = 0;
    virtual QFuture<AssistantFacts::Cloud> cloud() = 0;
    // The eligible drives in the watcher's order: ejectable, not disk images.
    virtual QFuture<QList<AssistantFacts::Drive>> drives() = 0;
};
