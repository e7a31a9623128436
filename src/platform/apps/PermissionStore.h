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
    bool installed = true; // the application is still installed
};

// Every grant of the services above; none when the store does not answer.
// Blocking (a bus call): call it on a worker.
std::optional<QList<Grant>> read();

} // namespace PermissionStore

} // namespace platform
