/*
 * Picks the hot-key service once per process, on the first call: X11 key grabs when Qt runs on xcb
 * and the X connection succeeds, otherwise one shared object that refuses each registration.
 */
#include "platform/windows/GlobalHotkeys.h"

#include "platform/windows/X11GlobalHotkeys.h"

#include <QGuiApplication>

namespace platform {

namespace {

// A desktop without global hot keys: every registration is refused.
class RefusingGlobalHotkeys final : public GlobalHotkeys
{
public:
    bool registerKey(quint32, quint32, quint32) override { return false; }
    void unregisterKey(quint32) override {}
};

} // namespace

GlobalHotkeys &GlobalHotkeys::system()
{
    // The lambda runs on the first call only, so a call made before the QGuiApplication exists
    // would settle on refusal for good.
    static GlobalHotkeys *instance = []() -> GlobalHotkeys * {
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            auto *x11 = new X11GlobalHotkeys;
            if (x11->isConnected())
                return x11;
            delete x11;
        }
        return &refusing();
    }();
    return *instance;
}

GlobalHotkeys &GlobalHotkeys::refusing()
{
    static RefusingGlobalHotkeys instance;
    return instance;
}

} // namespace platform

#include "moc_GlobalHotkeys.cpp"
