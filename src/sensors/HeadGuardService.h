#pragma once

#include "foundation/Service.h"

class HeadGuard;

// The head guard among the launch services: started at launch when safe
// mode is off, stopped when safe mode goes on and at quit.
class HeadGuardService final : public Service
{
public:
    // The program's guard.
    HeadGuardService();
    explicit HeadGuardService(HeadGuard &guard);

    QString name() const override { return QStringLiteral("HeadGuard"); }
    void start() override;
    void stop() override;

private:
    HeadGuard *m_guard = nullptr; // none: the shared one, reached when first used
};
