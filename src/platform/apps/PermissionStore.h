#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// Who holds the sensitive permissions (camera, microphone, location, screen
// capture, notifications, running in the background). On this system the
// desktop portal's permission store keeps them, per application identifier;
// where it does not answer on the session bus there is nothing to read.
namespace PermissionStore {

struct Grant
{
    QString service;       // "camera", "microphone", "location", "screenshot", "notifications", "background"
    QString app;           // the application's identifier
    QStringList values;    // what the store holds for it ("yes", "no", …)
    bool granted = false;  // the values allow the service
    bool installed = true; // the application is still installed
    QString name;          // its name as the desktop's menus show it; empty without its entry
};

// Every grant of the services above; none when the store does not answer.
// An application counts as installed when the desktop entry of its
// identifier is in one of `home`'s application folders. `busAddress` names
// another bus than the session's (tests). Blocking (bus calls): call it on a
// worker.
std::optional<QList<Grant>> read(const QString &home, const QString &busAddress = QString());

} // namespace PermissionStore

} // namespace platform
