/*
 * Declines to share images unless a service has been installed; `shared` reads the atomic pointer
 * on each call, so a replacement affects later lookups but not references already held.
 */
#include "platform/desktop/SharingService.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<const SharingService *> installed{nullptr};
}

bool SharingService::isAvailable() const
{
    return false;
}

void SharingService::share(const QImage &) const {}

const SharingService &SharingService::shared()
{
    static const SharingService host;
    const SharingService *override = installed.load();
    return override ? *override : host;
}

void SharingService::install(const SharingService *service)
{
    installed.store(service);
}

} // namespace platform
