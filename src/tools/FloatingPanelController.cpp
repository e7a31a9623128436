/*
 * Shows the clipboard panel in a QML window that is kept between openings, and returns the focus
 * to the window used before. show() remembers the active foreign window, puts a new
 * ClipboardPanelModel into the panel and places it on the screen under the cursor.
 * closeAndReactivate() hides the panel and activates the remembered window. autoPaste() relies on
 * that focus change and so comes after it.
 */
#include "tools/FloatingPanelController.h"

#include "design/LocalContent.h"
#include "foundation/Lang.h"
#include "foundation/Toast.h"
#include "platform/windows/PasteTarget.h"
#include "tools/ClipboardHistory.h"
#include "tools/ClipboardPanelModel.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

#include <cmath>

FloatingPanelController::FloatingPanelController(ClipboardHistory &history, QObject *parent)
    : QObject(parent)
    , m_history(history)
{
    // The controller is handed to the QML window as a property; the engine must not take it for
    // its own and delete it.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    // The window given the focus back needs a moment to take it.
    m_pasteDelay.setSingleShot(true);
    m_pasteDelay.setInterval(120);
    connect(&m_pasteDelay, &QTimer::timeout, this, [] { platform::PasteTarget::shared().typePaste(); });
}

FloatingPanelController::~FloatingPanelController()
{
    // Runs before the members are destroyed, so the window goes before the engine that made it.
    delete m_window;
}

// Centres the panel horizontally with its top 22% down the available area. For an area of 1920 by
// 1080 at (0, 0) and a panel 600 wide, x is 960 - 300 = 660 and y is 237.6, rounded to 238.
QRect FloatingPanelController::frameFor(const QRect &available, const QSize &size)
{
    const int x = int(std::lround(available.x() + available.width() / 2.0 - size.width() / 2.0));
    const int y = int(std::lround(available.y() + 0.22 * available.height()));
    return QRect(QPoint(x, y), size);
}

bool FloatingPanelController::isOwnWindow(std::uint32_t window) const
{
    for (QWindow *own : QGuiApplication::allWindows()) {
        // handle() is tested first because winId() would create a native window for one that has
        // none.
        if (own->handle() && own->winId() == window)
            return true;
    }
    return false;
}

bool FloatingPanelController::createWindow()
{
    // The window's texts are made in the language it was made in.
    if (m_window && m_windowEnglish != Lang::isEnglish())
        delete m_window;
    if (m_window)
        return true;
    m_windowEnglish = Lang::isEnglish();
    // The engine is made once and outlives a window replaced after a language change.
    if (!m_engine) {
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        LocalContent::keep(*m_engine);
    }
    QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/Vesk/Tools/qml/ClipboardPanelWindow.qml")));
    QObject *object =
        component.createWithInitialProperties({{QStringLiteral("controller"), QVariant::fromValue(this)},
                                               {QStringLiteral("model"), QVariant::fromValue(m_content.data())}});
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window) {
        qWarning().noquote() << component.errorString();
        // Reached with null when the component failed to load, which delete accepts, or with an
        // object that is not a window.
        delete object;
        return false;
    }
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    QSurfaceFormat format = window->requestedFormat();
    // An alpha channel lets the window be translucent. The format only counts before the native
    // window is created, so it is set ahead of the first show().
    format.setAlphaBufferSize(8);
    window->setFormat(format);
    connect(window, &QWindow::visibleChanged, this, &FloatingPanelController::visibleChanged);
    m_window = window;
    return true;
}

void FloatingPanelController::show(int width, int height)
{
    const std::uint32_t active = platform::PasteTarget::shared().activeWindow();
    // With the panel itself active, or no active window known, the earlier target is kept, so
    // showing the panel again does not make it its own paste target.
    if (active != 0 && !isOwnWindow(active))
        m_previousWindow = active;
    // New content at every show: an empty search, the first row selected.
    ClipboardPanelModel *old = m_content;
    // Made before createWindow(), which passes it as the initial model.
    m_content = new ClipboardPanelModel(m_history, this);
    if (!createWindow())
        return;
    m_window->setProperty("model", QVariant::fromValue(m_content.data()));
    // The old model goes only after the window has the new one, so no binding is left on a deleted
    // object.
    if (old)
        old->deleteLater();
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        m_window->setScreen(screen);
        m_window->setGeometry(frameFor(screen->availableGeometry(), QSize(width, height)));
    } else {
        m_window->resize(width, height);
    }
    // Starts transparent so that the panel does not flash at full opacity before fadeIn runs.
    m_window->setOpacity(0);
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
    QMetaObject::invokeMethod(m_window, "fadeIn");
}

void FloatingPanelController::close()
{
    if (m_window && m_window->isVisible())
        m_window->hide();
}

void FloatingPanelController::closeAndReactivate()
{
    close();
    if (m_previousWindow != 0)
        platform::PasteTarget::shared().activate(m_previousWindow);
}

bool FloatingPanelController::isVisible() const
{
    return m_window && m_window->isVisible();
}

void FloatingPanelController::autoPaste()
{
    if (platform::PasteTarget::shared().canType()) {
        // Starting a running single-shot timer restarts it, so two calls within 120 ms paste once.
        m_pasteDelay.start();
        return;
    }
    Toast toast;
    toast.symbol = QStringLiteral("doc.on.clipboard");
    toast.compose([] {
        return std::pair{Lang::pick("已复制", "Copied"),
                         Lang::pick("按 ⌘V 粘贴；开启辅助功能权限后可自动粘贴",
                                    "Press ⌘V to paste; grant Accessibility to paste automatically")};
    });
    emit feedback(Feedback::toastMessage(toast));
}

#include "moc_FloatingPanelController.cpp"
