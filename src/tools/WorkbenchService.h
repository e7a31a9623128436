#pragma once

#include "foundation/Service.h"

// The file workbench's part in the launch and quit sequence: nothing at
// launch; at quit a running generation stops and every preview folder of the
// workbench is removed, also ones an earlier run left behind.
class WorkbenchService final : public Service
{
public:
    QString name() const override { return QStringLiteral("FileWorkbench"); }
    void start() override {}
    void stop() override;
};
