/*
 * Puts each widget on screen as its own frameless QML window and converts between Qt's top-left,
 * y-down coordinates and the widgets' y-up points. open() builds a model and a window on one
 * lazily made engine and files both under the widget's id; close() takes that entry out and defers
 * the deletions. moveTo() sets the position or glides to it, and the window's own x and y changes
 * come back as moved(id). The look last given to setLook() is kept, so a panel opened later starts
 * with it.
 */
#include "widgets/QuickWidgetDesktop.h"

#include "WidgetsLog.h"
#include "design/LocalContent.h"
#include "platform/windows/DesktopPanelWindow.h"
#include "widgets/WidgetPanel.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QVariantAnimation>

namespace {

constexpr int glideMs = 250;

// The first screen: no display here has a camera housing in its top edge
// for the widgets to prefer.
QScreen *widgetScreen()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    return screens.isEmpty() ? QGuiApplication::primaryScreen() : screens.first();
}

} // namespace

QuickWidgetDesktop::QuickWidgetDesktop(QObject *parent)
    : WidgetDesktop(parent)
{
}

QuickWidgetDesktop::~QuickWidgetDesktop()
{
    // The glides are children of this object, so only the windows need deleting by hand.
    for (const Panel &panel : std::as_const(m_panels))
        delete panel.window;
    // Closed panels still waiting for their deletion go before the engine
    // that made them.
    for (const QPointer<QQuickWindow> &window : std::as_const(m_closing))
        delete window;
}

double QuickWidgetDesktop::primaryHeight() const
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    return screens.isEmpty() ? 0 : screens.first()->geometry().height();
}

std::optional<QRectF> QuickWidgetDesktop::visibleFrame() const
{
    QScreen *screen = widgetScreen();
    if (!screen)
        return std::nullopt;
    const QRect g = screen->availableGeometry();
    // On a primary screen 1080 high, an available area at y 30 and 1010 high gives 1080 - 30 -
    // 1010 = 40, the gap left below it.
    return QRectF(g.x(), primaryHeight() - g.y() - g.height(), g.width(), g.height());
}

bool QuickWidgetDesktop::buttonPressed() const
{
    return platform::primaryButtonDown();
}

QPointF QuickWidgetDesktop::fromScreen(const QPointF &point) const
{
    return {point.x(), primaryHeight() - point.y()};
}

// The inverse of origin(): with a primary height of 1080, a lower edge at 100 and a window 160
// high, the top is 820, and origin() gets 1080 - 820 - 160 = 100 back. Rounding means a fractional
// origin may read back up to half a point off.
QPoint QuickWidgetDesktop::topLeftFor(const QPointF &origin, const QSize &size) const
{
    return QPoint(qRound(origin.x()), qRound(primaryHeight() - origin.y() - size.height()));
}

void QuickWidgetDesktop::open(const DesktopWidgetConfig &config)
{
    // A panel already open under this id goes first; otherwise the insert below would overwrite
    // its entry and lose its window.
    close(config.id);
    if (!m_engine) {
        m_engine = std::make_unique<QQmlEngine>();
        // The static modules put their qmldir files under qrc:/Vesk/...
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        LocalContent::keep(*m_engine);
    }
    auto *model = new WidgetPanel(config, *this, this);
    model->setLook(m_fullColor, m_dark);
    QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/Vesk/Widgets/qml/WidgetPanelWindow.qml")));
    if (!component.isReady()) {
        // Qt 6.4 does not survive creating from a component that failed.
        qCWarning(lcWidgets).noquote() << component.errorString();
        delete model;
        return;
    }
    QObject *object = component.createWithInitialProperties({{QStringLiteral("panel"), QVariant::fromValue(model)}});
    // The cast gives null both when creation failed and when the root is not a window, so one
    // check covers the two.
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window) {
        qCWarning(lcWidgets).noquote() << component.errorString();
        delete object;
        delete model;
        return;
    }
    // Deletion is left to close() and the destructor, so the QML engine must not collect the
    // window.
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    // The native surface takes its format when it is created, so the alpha channel has to be asked
    // for before create().
    QSurfaceFormat format = window->requestedFormat();
    format.setAlphaBufferSize(8);
    window->setFormat(format);
    window->setColor(Qt::transparent);
    window->setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint | Qt::WindowDoesNotAcceptFocus);
    const QSize size = WidgetSizes::windowSize(config.size).toSize();
    window->setGeometry(QRect(topLeftFor(config.origin, size), size));
    // Makes the native window while it is still hidden, so keepOnDesktop() has acted on its id
    // before show().
    window->create();
    platform::keepOnDesktop(window->winId());
    const QUuid id = config.id;
    // Connected after the geometry is set, so the first placement is not reported as a move. A
    // diagonal move emits moved() twice, once per axis.
    connect(window, &QWindow::xChanged, this, [this, id] { emit moved(id); });
    connect(window, &QWindow::yChanged, this, [this, id] { emit moved(id); });
    m_panels.insert(id, Panel{window, model, nullptr});
    window->show();
}

void QuickWidgetDesktop::close(const QUuid &id)
{
    // An unknown id yields an empty Panel, and each step below then does nothing.
    const Panel panel = m_panels.take(id);
    if (panel.glide)
        panel.glide->stop();
    if (panel.window) {
        // Cut off before hiding, so a late position change cannot emit moved() for an id that is
        // gone or already belongs to a replacement.
        panel.window->disconnect(this);
        panel.window->hide();
        panel.window->deleteLater();
        // Windows whose deferred deletion has run read as null here and are dropped, so the list
        // does not grow with every close.
        m_closing.removeAll(nullptr);
        m_closing.append(panel.window);
    }
    if (panel.model)
        panel.model->deleteLater();
    if (panel.glide)
        panel.glide->deleteLater();
}

std::optional<QPointF> QuickWidgetDesktop::origin(const QUuid &id) const
{
    const auto found = m_panels.constFind(id);
    if (found == m_panels.constEnd() || !found->window)
        return std::nullopt;
    const QRect g = found->window->geometry();
    return QPointF(g.x(), primaryHeight() - g.y() - g.height());
}

void QuickWidgetDesktop::moveTo(const QUuid &id, const QPointF &origin, bool animated)
{
    const auto found = m_panels.find(id);
    if (found == m_panels.end() || !found->window)
        return;
    QQuickWindow *window = found->window;
    const QPoint target = topLeftFor(origin, window->size());
    // A running glide would otherwise keep pulling the window towards its old target, against a
    // drag for instance.
    if (found->glide)
        found->glide->stop();
    if (!animated) {
        window->setPosition(target);
        return;
    }
    if (!found->glide) {
        found->glide = new QVariantAnimation(this);
        found->glide->setDuration(glideMs);
        found->glide->setEasingCurve(QEasingCurve::InOutQuad);
        connect(found->glide, &QVariantAnimation::valueChanged, window,
                [window](const QVariant &value) { window->setPosition(value.toPoint()); });
    }
    // Starting from the present position lets an interrupted glide carry on from where it stopped,
    // without a jump.
    found->glide->setStartValue(window->position());
    found->glide->setEndValue(target);
    found->glide->start();
}

void QuickWidgetDesktop::setLook(bool fullColor, bool dark)
{
    m_fullColor = fullColor;
    m_dark = dark;
    for (const Panel &panel : std::as_const(m_panels))
        panel.model->setLook(fullColor, dark);
}

QQuickWindow *QuickWidgetDesktop::window(const QUuid &id) const
{
    return m_panels.value(id).window;
}

#include "moc_QuickWidgetDesktop.cpp"
