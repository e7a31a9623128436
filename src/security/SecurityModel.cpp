#include "security/SecurityModel.h"

#include <QPointer>
#include <QPromise>
#include <QTimer>
#include <memory>

SecurityModel::SecurityModel(QObject *parent)
    : QObject(parent)
{
}

SecurityModel &SecurityModel::shared()
{
    static SecurityModel *model = new SecurityModel;
    return *model;
}

QFuture<void> SecurityModel::scan()
{
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    // The protection checks of the security pages are not part of this build:
    // the scan publishes no check and no finding, so the protections read as
    // not readable.
    QPointer<SecurityModel> self(this);
    QTimer::singleShot(0, this, [self, promise] {
        if (self)
            self->publish({}, {});
        promise->finish();
    });
    return future;
}

void SecurityModel::publish(const QList<SystemCheck> &checks, const QList<SecurityFinding> &findings)
{
    m_checks = checks;
    m_findings = findings;
    m_scannedOnce = true;
    emit changed();
}
