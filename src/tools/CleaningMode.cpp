/*
 * Runs a timed cleaning session around one active flag: start() tries to take the keyboard,
 * records the start time, opens a QML window per screen and arms two timers. One timer ends the
 * run through stop(), the other makes bindings read the remaining time again. stop() undoes all of
 * it and hands the windows to a list that the destructor empties.
 */
#include "tools/CleaningMode.h"

#include "design/LocalContent.h"
#include "foundation/Clock.h"
#include "platform/windows/KeyboardGrab.h"
#include "tools/QuickToolMessages.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QScreen>

CleaningMode &CleaningMode::shared()
{
    static CleaningMode *mode = new CleaningMode;
    return *mode;
}

CleaningMode::CleaningMode(QObject *parent)
    : QObject(parent)
    , m_timeout(this)
{
    // The object is handed to QML as a property, and the engine's garbage collector must not
    // delete it.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    connect(&m_timeout, &ClockTimer::timeout, this, &CleaningMode::stop);
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &CleaningMode::remainingChanged);
}

CleaningMode::~CleaningMode()
{
    // stop() moves open windows to m_ended; deleting them here at once keeps them from outliving
    // m_engine, which goes with the members after this body.
    stop();
    for (const QPointer<QQuickWindow> &window : std::as_const(m_ended))
        delete window.data();
}

int CleaningMode::remainingSeconds() const
{
    if (!m_active)
        return 0;
    // Whole seconds are cut off: 2.9 s into the run elapsed is 2 and 178 remain.
    const qint64 elapsed = (Clock::shared().monotonicMs() - m_startedMs) / 1000;
    return int(qMax<qint64>(0, durationSeconds - elapsed));
}

QList<QQuickWindow *> CleaningMode::windows() const
{
    QList<QQuickWindow *> list;
    for (const QPointer<QQuickWindow> &window : m_windows) {
        if (window)
            list << window;
    }
    return list;
}

void CleaningMode::start(bool screenMode)
{
    if (m_active)
        return;
    // The grab comes before any state changes, so a refused keyboard mode leaves nothing to undo.
    const bool locked = platform::KeyboardGrab::shared().grab();
    if (!locked && !screenMode) {
        emit feedback(Feedback::toastMessage(QuickToolMessages::keyboardLockRefused()));
        return;
    }
    m_active = true;
    m_screenMode = screenMode;
    m_keyboardLocked = locked;
    m_startedMs = Clock::shared().monotonicMs();
    emit activeChanged();
    emit remainingChanged();
    openWindows();
    m_timeout.start(durationSeconds * 1000);
    m_tick.start();
}

void CleaningMode::openWindows()
{
    if (!m_engine) {
        m_engine = std::make_unique<QQmlEngine>();
        // The static modules put their qmldir files under qrc:/Vesk/...
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        LocalContent::keep(*m_engine);
    }
    QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/Vesk/Tools/qml/CleaningOverlay.qml")));
    // The screens as they are now; one attached later stays uncovered.
    for (QScreen *screen : QGuiApplication::screens()) {
        // Passing the mode as an initial property has it set before the overlay's bindings are
        // first evaluated.
        QObject *object = component.createWithInitialProperties({{QStringLiteral("mode"), QVariant::fromValue(this)}});
        auto *window = qobject_cast<QQuickWindow *>(object);
        if (!window) {
            qWarning().noquote() << component.errorString();
            delete object;
            break;
        }
        QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
        if (!m_screenMode) {
            // The desktop shows through the darkened layer.
            QSurfaceFormat format = window->requestedFormat();
            format.setAlphaBufferSize(8);
            // The format counts only when the native window is created, so it is set before
            // showFullScreen().
            window->setFormat(format);
        }
        window->setScreen(screen);
        window->setGeometry(screen->geometry());
        window->showFullScreen();
        window->requestActivate();
        m_windows << window;
    }
}

void CleaningMode::stop()
{
    m_timeout.stop();
    m_tick.stop();
    // The keyboard comes back before anything else.
    if (m_keyboardLocked)
        platform::KeyboardGrab::shared().release();
    // The list is emptied before any window is hidden, so a nested call to stop() finds nothing to
    // close twice.
    const QList<QPointer<QQuickWindow>> windows = std::exchange(m_windows, {});
    for (const QPointer<QQuickWindow> &window : windows) {
        if (!window)
            continue;
        window->hide();
        // The double click that ends the run may still be in its handler.
        window->deleteLater();
        m_ended << window;
    }
    // Drops the pointers to windows of earlier runs that the event loop has deleted since.
    m_ended.removeAll(nullptr);
    const bool wasActive = std::exchange(m_active, false);
    m_keyboardLocked = false;
    if (wasActive)
        emit activeChanged();
}

#include "moc_CleaningMode.cpp"
