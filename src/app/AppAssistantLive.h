#pragma once

#include "overview/AssistantLive.h"

#include <QObject>

// What the assistant reads, taken from the application's real services: the
// storage module's free-up plans, cloud files and drives, the overview's
// checkup, the monitor's samples, the launch items and the battery. Plans
// made here for cloud files belong to this object. GUI thread; every slow
// read runs on a worker.
class AppAssistantLive : public QObject, public AssistantLive
{
    Q_OBJECT
public:
    explicit AppAssistantLive(QObject *parent = nullptr);
    static AppAssistantLive &shared();

    QFuture<AssistantFacts::FreeUp> freeUp(const QString &question) override;
    AssistantFacts::Checkup checkup() override;
    QFuture<AssistantFacts::Activity> activity() override;
    QFuture<AssistantFacts::Space> space() override;
    QFuture<std::optional<AssistantFacts::DiskWear>> diskWear() override;
    QFuture<std::optional<AssistantFacts::Battery>> battery() override;
    QFuture<int> launchItemCount() override;
    QFuture<AssistantFacts::Cloud> cloud() override;
    QFuture<QList<AssistantFacts::Drive>> drives() override;

    // The free space shown: the monitor's last figure, else what the volume
    // of the home says is available for important use, else 0.
    static qint64 freeSpace(qint64 monitorFree, const QString &home);
};
