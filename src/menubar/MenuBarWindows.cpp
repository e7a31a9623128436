/*
 * Builds a QML window on an engine that the caller holds, and hands it over ready to be shown.
 */
#include "menubar/MenuBarWindows.h"

#include "MenubarLog.h"
#include "design/LocalContent.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>

namespace MenuBarWindows {

QQuickWindow *create(std::unique_ptr<QQmlEngine> &engine, const QString &url, const QVariantMap &properties,
                     Qt::WindowFlags flags)
{
    // The engine is made in the caller's own pointer, so a second call with the same pointer
    // reuses it.
    if (!engine) {
        engine = std::make_unique<QQmlEngine>();
        // The static modules put their qmldir files under qrc:/Vesk/...
        engine->addImportPath(QStringLiteral("qrc:/"));
        LocalContent::keep(*engine);
    }
    QQmlComponent component(engine.get(), QUrl(url));
    QObject *object = component.createWithInitialProperties(properties);
    auto *window = qobject_cast<QQuickWindow *>(object);
    // Two failures meet here: nothing was created, or the file's root is not a window. Deleting
    // covers both, as deleting null does nothing.
    if (!window) {
        qCWarning(lcMenubar).noquote() << component.errorString();
        delete object;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    // Qt uses the requested format when it creates the platform window, so the alpha size has to
    // be set before that.
    QSurfaceFormat format = window->requestedFormat();
    format.setAlphaBufferSize(8);
    window->setFormat(format);
    window->setFlags(flags);
    return window;
}

} // namespace MenuBarWindows
