#pragma once

#include "foundation/Service.h"

// The weekly digest in the service list: its checks begin at launch and end
// at shutdown.
class WeeklyDigestService final : public Service
{
public:
    QString name() const override { return QStringLiteral("WeeklyDigest"); }
    void start() override;
    void stop() override;
};
