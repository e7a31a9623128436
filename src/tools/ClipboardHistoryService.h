#pragma once

#include "foundation/Service.h"

// The clipboard history in the service list: at launch it starts recording
// (when switched on) and follows the power level; at quit it stops and
// writes what is still waiting to be saved.
class ClipboardHistoryService final : public Service
{
public:
    QString name() const override { return QStringLiteral("ClipboardHistory"); }
    void start() override;
    void stop() override;
};
