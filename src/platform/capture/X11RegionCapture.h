#pragma once

#include "platform/capture/RegionCapture.h"

#include <QPointer>

namespace platform {

class RegionSelectionWindow;

// The capture under X11: the root window read once through xcb, shown frozen
// over every screen in a frameless window that takes the keyboard and the
// pointer; a dragged rectangle is written as PNG, Esc cancels, and nothing
// chosen within the time limit ends it as timed out.
class X11RegionCapture final : public RegionCapture
{
public:
    explicit X11RegionCapture(QString display = QString());
    ~X11RegionCapture() override;
    void capture(const QString &path, Done done) override;

private:
    QString m_display;
    QPointer<RegionSelectionWindow> m_window;
};

// Without X11: the freedesktop screenshot portal, interactive, on the
// session bus (or the bus at `busAddress`). Its "cancelled" answer is none;
// any other refusal, or no portal at all, is refused.
class PortalRegionCapture final : public RegionCapture
{
public:
    explicit PortalRegionCapture(QString busAddress = QString());
    void capture(const QString &path, Done done) override;

private:
    QString m_busAddress;
};

} // namespace platform
