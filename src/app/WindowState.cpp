/*
 * Keeps the flags for the main window's sheets and quick search in one shared object used by C++
 * and QML. The three flag setters return early on an unchanged value, so bindings hear only real
 * changes, while setCrash notifies on every call. The quick search's setter also reads the sheets'
 * flags before it opens.
 */
#include "app/WindowState.h"

#include "platform/desktop/Workspace.h"
#include "product/FeedbackCenter.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

WindowState::WindowState(QObject *parent)
    : QObject(parent)
{
}

WindowState &WindowState::shared()
{
    // Allocated once and never deleted, so references to it stay valid until the process ends.
    static WindowState *instance = new WindowState;
    return *instance;
}

WindowState *WindowState::create(QQmlEngine *, QJSEngine *)
{
    WindowState *state = &shared();
    // Without this the QML engine could take ownership and delete an object that C++ still reaches
    // through shared().
    QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    return state;
}

void WindowState::setCrash(const QVariant &report)
{
    m_crash = report;
    emit crashChanged();
}

void WindowState::setShowPermissions(bool value)
{
    if (m_showPermissions == value)
        return;
    m_showPermissions = value;
    emit showPermissionsChanged();
}

void WindowState::setPaletteOpen(bool value)
{
    if (m_paletteOpen == value)
        return;
    // The quick search lies under the window's sheets: opened while one is
    // up, it would open unseen beneath it and spring up once it closes.
    if (value && (m_showPermissions || m_showRelease || FeedbackCenter::shared().showSheet()))
        return;
    // Closing gets here even while a sheet is up, because the check above applies only to opening;
    // a refused opening emits nothing.
    m_paletteOpen = value;
    emit paletteOpenChanged();
}

void WindowState::setShowRelease(bool value)
{
    if (m_showRelease == value)
        return;
    m_showRelease = value;
    emit showReleaseChanged();
}

void WindowState::showMainWindow()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (!window->objectName().contains(QLatin1String("main")))
            continue;
        if (window->flags() & (Qt::Popup | Qt::ToolTip | Qt::SplashScreen))
            continue;
        // A window left on a display that is gone comes back to the middle of
        // the primary screen.
        const QRect inset = window->frameGeometry().adjusted(40, 40, -40, -40);
        bool onScreen = false;
        for (QScreen *screen : QGuiApplication::screens()) {
            // Some of the frame more than 40 pixels in from its edges must be on a screen: a
            // window with only a 30-pixel strip showing at one side counts as lost.
            if (screen->availableGeometry().intersects(inset)) {
                onScreen = true;
                break;
            }
        }
        if (!onScreen) {
            if (QScreen *screen = QGuiApplication::primaryScreen()) {
                QRect frame = window->frameGeometry();
                frame.moveCenter(screen->availableGeometry().center());
                window->setFramePosition(frame.topLeft());
            }
        }
        window->show();
        window->raise();
        window->requestActivate();
        return;
    }
    // With no opener installed, the call ends here without effect.
    if (m_openMainWindow)
        m_openMainWindow();
}

void WindowState::openFullDiskAccessSettings()
{
    platform::openFullDiskAccessSettings();
}

#include "moc_WindowState.cpp"
