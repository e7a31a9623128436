#pragma once

#include "foundation/HotkeyAction.h"
#include "foundation/Service.h"

class UrlRouter;

// Global shortcuts in the service list: at launch the shared hot keys
// install their handler, register every binding, and each press runs its
// action here.
class HotkeysService final : public Service
{
public:
    QString name() const override { return QStringLiteral("Hotkeys"); }
    void start() override;
    void stop() override {}

    // The router that takes the notch request; must outlive the service.
    void setRouter(UrlRouter *router) { m_router = router; }

    // Runs `action` (main thread).
    void perform(HotkeyAction action);

private:
    UrlRouter *m_router = nullptr;
    bool m_connected = false;
};
