// The head guard on a real display, for the desktop test: a scripted
// headset replays a JSON-lines file at its own pace with the privacy blur
// on, and a plain window stands below the covers. It reports on standard
// output: "covers N" with one "cover X,Y WxH on SCREEN opacity O" line each
// when the overlay shows and when a screen is added while it shows, "covers
// hidden" when it hides, and "below pressed X,Y" for every click that
// reaches the window below. It quits 3 s after the script ends.
#include "foundation/Defaults.h"
#include "foundation/Hotkeys.h"
#include "platform/devices/BluetoothOutput.h"
#include "platform/sensors/HeadMotionSource.h"
#include "platform/session/ScreenLockWatch.h"
#include "sensors/HeadGuard.h"
#include "sensors/HeadGuardOverlay.h"
#include "sensors/HeadGuardOverlayWindow.h"
#include "support/FakeGlobalHotkeys.h"

#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>
#include <QTimer>
#include <cstdio>

namespace {

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

class PresentOutput final : public platform::BluetoothOutput
{
public:
    void check(std::function<void(bool)> done) override { done(true); }
};

class BelowWindow final : public QRasterWindow
{
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(QRect(QPoint(), size()), QColor(40, 120, 200)); }
    void mousePressEvent(QMouseEvent *event) override
    {
        say(QStringLiteral("below pressed %1,%2").arg(event->position().x()).arg(event->position().y()));
    }
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;
    Defaults::useMemoryBackend();
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const QList<platform::HeadMotionSample> samples = platform::parseHeadMotionLines(file.readAll());

    BelowWindow below;
    below.setTitle(QStringLiteral("Vesk probe below"));
    below.setGeometry(100, 100, 400, 300);
    below.show();

    PresentOutput output;
    platform::ScreenLockWatch sleepWatch;
    FakeGlobalHotkeys keys;
    Hotkeys hotkeys(keys);
    platform::ScriptedHeadMotionSource *replay = nullptr;
    HeadGuard guard({
        .makeSource =
            [&] {
                auto source = std::make_unique<platform::ScriptedHeadMotionSource>(samples, true);
                replay = source.get();
                return source;
            },
        .bluetooth = output,
        .sleepWatch = sleepWatch,
        .hotkeys = hotkeys,
    });
    const auto tellCovers = [&] {
        const QList<HeadGuardOverlayWindow *> windows = guard.overlay().windows();
        say(QStringLiteral("covers %1").arg(windows.size()));
        for (HeadGuardOverlayWindow *window : windows) {
            const QRect frame = window->geometry();
            say(QStringLiteral("cover %1,%2 %3x%4 on %5 opacity %6")
                    .arg(frame.x())
                    .arg(frame.y())
                    .arg(frame.width())
                    .arg(frame.height())
                    .arg(window->screen() ? window->screen()->name() : QStringLiteral("none"))
                    .arg(window->opacity()));
        }
    };
    bool shown = false;
    QObject::connect(&guard.status(), &HeadGuardStatus::changed, &app, [&] {
        if (guard.status().overlayShown() == shown)
            return;
        shown = guard.status().overlayShown();
        if (shown)
            tellCovers();
        else
            say(QStringLiteral("covers hidden"));
    });
    // After the overlay has rebuilt its covers for the new screens.
    QObject::connect(&app, &QGuiApplication::screenAdded, &app, [&] {
        say(QStringLiteral("screens now %1").arg(QGuiApplication::screens().size()));
        if (shown)
            tellCovers();
    });
    QTimer end;
    QObject::connect(&end, &QTimer::timeout, &app, [&] {
        if (replay && replay->remaining() == 0)
            QTimer::singleShot(3000, &app, &QCoreApplication::quit);
        else
            end.start(200);
    });
    end.setSingleShot(true);
    end.start(200);
    say(QStringLiteral("screens %1").arg(QGuiApplication::screens().size()));
    guard.settings().setEnabled(true);
    return app.exec();
}
