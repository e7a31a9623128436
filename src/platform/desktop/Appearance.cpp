#include "platform/desktop/Appearance.h"

#include <QGuiApplication>
#include <QPalette>
#include <atomic>

namespace platform {
namespace {
std::atomic<bool> overridden{false};
std::atomic<bool> overrideDark{false};
std::atomic<bool> overrideReduced{false};
} // namespace

bool prefersDarkAppearance()
{
    if (overridden)
        return overrideDark;
    // The desktop's colour scheme shows in the application palette: a dark
    // window ground means a dark appearance.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    return window.lightnessF() < 0.5;
}

bool prefersReducedMotion()
{
    if (overridden)
        return overrideReduced;
    // The desktop offers no reduce-motion switch that Qt reports here.
    return false;
}

void setAppearanceOverride(bool dark, bool reducedMotion)
{
    overrideDark = dark;
    overrideReduced = reducedMotion;
    overridden = true;
}

void clearAppearanceOverride()
{
    overridden = false;
}

} // namespace platform
