// The Overview's mascot left alone in a window for a while, shown or hidden,
// and the processor time the program spent meanwhile: what an idle hero costs.
//   vesk-hero-idle shown|hidden SECONDS
// Prints the share of one core used, after a few seconds to settle.
#include "foundation/Defaults.h"
#include "platform/SceneRenderer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

Q_IMPORT_QML_PLUGIN(Vesk_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vesk_MascotPlugin)

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

const char *kWindow = R"(
import QtQuick
import QtQuick.Window
import Vesk.Design
import Vesk.Mascot
Window {
    width: 760; height: 320
    Rectangle { anchors.fill: parent; color: Theme.palette.background }
    PemmoHero { x: 20; y: 100; width: 720; size: 126 }
}
)";

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Drawn as the program draws without a graphics processor.
    if (platform::prefersSoftwareRenderer())
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    if (argc != 3) {
        std::fprintf(stderr, "usage: vesk-hero-idle shown|hidden SECONDS\n");
        return 2;
    }
    const bool shown = QByteArray(argv[1]) == "shown";
    const double seconds = QByteArray(argv[2]).toDouble();
    // Nothing of the user's is read or written.
    Defaults::useMemoryBackend();

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(kWindow, QUrl());
    std::unique_ptr<QObject> root(component.create());
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    window->show();
    window->requestActivate();
    if (!shown)
        QTimer::singleShot(500, window, [window] { window->hide(); });

    // Frames drawn while measuring: what the processor time went into.
    int frames = 0;
    bool counting = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&] { frames += counting ? 1 : 0; });

    const double settle = 5;
    double start = 0;
    QTimer::singleShot(int(settle * 1000), &app, [&] {
        start = cpuSeconds();
        counting = true;
    });
    QTimer::singleShot(int((settle + seconds) * 1000), &app, [&] {
        const double used = cpuSeconds() - start;
        std::printf("%s: %.2f s of processor time in %.0f s, %.2f %% of one core, %d frames\n",
                    shown ? "shown" : "hidden", used, seconds, 100 * used / seconds, frames);
        app.quit();
    });
    return app.exec();
}
