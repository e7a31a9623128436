/*
 * Opens, tracks and closes the windows of pinned images. open() builds a window from QML and files
 * it under a fresh ID; when the window is hidden, closed() takes that ID out and tells the
 * studio's listeners. closeAll() empties the list itself and cuts that signal first.
 */
#include "capture/CapturePins.h"

#include "capture/CaptureStudio.h"
#include "design/LocalContent.h"
#include "foundation/Lang.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>

CapturePins::CapturePins(CaptureStudio &studio)
    : m_studio(studio)
{
}

CapturePins::~CapturePins()
{
    for (const QPointer<QQuickWindow> &window : std::as_const(m_pinned))
        delete window.data();
}

QList<QQuickWindow *> CapturePins::windows() const
{
    QList<QQuickWindow *> list;
    for (const QPointer<QQuickWindow> &window : m_pinned)
        if (window)
            list << window;
    return list;
}

QQmlEngine &CapturePins::engine()
{
    if (QQmlEngine *shared = qmlEngine(&m_studio))
        return *shared;
    // A studio that no QML engine knows gets an engine of its own, made once and kept as a member
    // because the windows go on needing it.
    if (!m_ownEngine) {
        m_ownEngine = std::make_unique<QQmlEngine>();
        m_ownEngine->addImportPath(QStringLiteral("qrc:/"));
        LocalContent::keep(*m_ownEngine);
    }
    return *m_ownEngine;
}

bool CapturePins::open(const QImage &image, const QString &title)
{
    QQmlComponent component(&engine(), QUrl(QStringLiteral("qrc:/Vesk/Capture/qml/CapturePinWindow.qml")));
    QObject *object =
        component.createWithInitialProperties({{QStringLiteral("image"), QVariant::fromValue(image)},
                                               {QStringLiteral("title"), Lang::pick("贴图 · ", "Pinned · ") + title}});
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window) {
        qWarning().noquote() << component.errorString();
        // The component may have made an object that is not a window, or none at all; delete copes
        // with both.
        delete object;
        return false;
    }
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    const QUuid id = QUuid::createUuid();
    window->setObjectName(id.toString(QUuid::WithoutBraces));
    // The handler captures the ID rather than the window, so a late signal finds no entry and does
    // nothing.
    connect(window, &QWindow::visibleChanged, this, [this, id](bool visible) {
        if (!visible)
            closed(id);
    });
    m_pinned.insert(id, window);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(0, 0, 420, 320);
        frame.moveCenter(screen->availableGeometry().center());
        window->setGeometry(frame);
    }
    window->show();
    return true;
}

void CapturePins::closed(const QUuid &id)
{
    const QPointer<QQuickWindow> window = m_pinned.take(id);
    if (!window)
        return;
    // This runs inside the window's own signal, so the window must outlive the call.
    window->deleteLater();
    emit m_studio.revisionChanged();
}

void CapturePins::closeAll()
{
    // The keys are copied because the loop removes entries as it goes.
    const QList<QUuid> ids = m_pinned.keys();
    for (const QUuid &id : ids) {
        const QPointer<QQuickWindow> window = m_pinned.take(id);
        if (window) {
            // Without this, close() would hide the window and run closed() for each one.
            window->disconnect(this);
            window->close();
            window->deleteLater();
        }
    }
}

#include "moc_CapturePins.cpp"
