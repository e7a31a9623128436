#pragma once

#include "foundation/Service.h"

// Window snapping's key watch, installed at launch when the feature is on
// and safe mode is off, removed at quit.
class WindowSnapService final : public Service
{
public:
    QString name() const override { return QStringLiteral("WindowSnap"); }
    void start() override;
    void stop() override;
};
