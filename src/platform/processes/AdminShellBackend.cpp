/*
 * Keeps one backend and one confirmation hook for the whole process behind a single mutex. The
 * getters return copies, so a caller runs either one with the lock already released.
 */
#include "platform/processes/AdminShellBackend.h"

#include "platform/processes/PkexecAdminShell.h"

#include <QMutex>
#include <QMutexLocker>

namespace platform {

namespace {

QMutex lock;
std::shared_ptr<AdminShellBackend> installed;
AdminConfirmation confirmation;

} // namespace

std::shared_ptr<AdminShellBackend> AdminShellBackend::shared()
{
    QMutexLocker locker(&lock);
    // Empty on first use and again after setCurrent(nullptr), so both cases build the host's
    // backend here.
    if (!installed)
        installed = std::make_shared<PkexecAdminShell>();
    return installed;
}

void AdminShellBackend::setCurrent(std::shared_ptr<AdminShellBackend> backend)
{
    QMutexLocker locker(&lock);
    installed = std::move(backend);
}

void setAdminConfirmation(AdminConfirmation hook)
{
    QMutexLocker locker(&lock);
    confirmation = std::move(hook);
}

AdminConfirmation adminConfirmation()
{
    QMutexLocker locker(&lock);
    return confirmation;
}

} // namespace platform
