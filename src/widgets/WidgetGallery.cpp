/*
 * Runs the window in which a widget is added or edited. WidgetGallery answers the controller's
 * galleryRequested by discarding the previous window and view and building a new pair on an engine
 * it keeps. WidgetGalleryView holds the size, kind and style picked so far and emits changed()
 * when one of them really changes. These picks reach the controller only through confirm(), which
 * then asks for the window to close, so closing it without confirming changes no widget.
 */
#include "widgets/WidgetGallery.h"

#include "WidgetsLog.h"
#include "design/LocalContent.h"
#include "foundation/CoreSettings.h"
#include "foundation/Lang.h"
#include "widgets/DesktopWidgetController.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QVariantMap>

WidgetGalleryView::WidgetGalleryView(DesktopWidgetController &controller, std::optional<DesktopWidgetConfig> editing,
                                     bool simple, QObject *parent)
    : QObject(parent)
    , m_controller(controller)
    , m_editing(std::move(editing))
    , m_simple(simple)
{
    // The member has to be used here, since the parameter has been moved from by now.
    if (m_editing) {
        m_size = m_editing->size;
        m_kind = m_editing->effectiveKind();
        m_style = m_editing->style;
    } else {
        // A new widget starts on the first kind its size offers, with pemmo standing in should the
        // list be empty.
        const QList<WidgetKind> offered = WidgetKinds::available(m_size, m_simple);
        m_kind = offered.isEmpty() ? WidgetKind::pemmo : offered.first();
    }
}

QList<WidgetKind> WidgetGalleryView::kindsOffered(WidgetSize size, bool simple,
                                                  const std::optional<DesktopWidgetConfig> &editing)
{
    // At its own size, an edited widget keeps its present kind in the list even if that kind is
    // not otherwise available, so the editor can still show what the widget is. At other sizes the
    // plain list applies.
    QList<WidgetKind> kinds = WidgetKinds::available(size, simple);
    if (editing && editing->size == size && !kinds.contains(editing->effectiveKind()))
        kinds.append(editing->effectiveKind());
    return kinds;
}

QString WidgetGalleryView::title() const
{
    return editing() ? Lang::pick("编辑小组件", "Edit Widget") : Lang::pick("添加小组件", "Add Widget");
}

QString WidgetGalleryView::confirmText() const
{
    return editing() ? Lang::pick("保存", "Save") : Lang::pick("放到桌面", "Add to Desktop");
}

QVariantList WidgetGalleryView::kinds() const
{
    QVariantList list;
    for (WidgetKind kind : kindsOffered(m_size, m_simple, m_editing))
        list.append(QVariantMap{{QStringLiteral("kind"), WidgetKinds::rawValue(kind)},
                                {QStringLiteral("title"), WidgetKinds::title(kind)},
                                {QStringLiteral("subtitle"), WidgetKinds::subtitle(kind)},
                                {QStringLiteral("symbol"), WidgetKinds::symbol(kind)}});
    return list;
}

QVariantList WidgetGalleryView::sizes() const
{
    QVariantList list;
    for (WidgetSize size : WidgetSizes::allCases())
        list.append(QVariantMap{{QStringLiteral("value"), WidgetSizes::rawValue(size)},
                                {QStringLiteral("label"), WidgetSizes::title(size)}});
    return list;
}

QVariantList WidgetGalleryView::styles() const
{
    QVariantList list;
    for (WidgetStyle style : {WidgetStyle::glass, WidgetStyle::tinted})
        list.append(QVariantMap{{QStringLiteral("value"), WidgetStyles::rawValue(style)},
                                {QStringLiteral("label"), WidgetStyles::title(style)}});
    return list;
}

void WidgetGalleryView::chooseSize(const QString &size)
{
    const std::optional<WidgetSize> chosen = WidgetSizes::fromRawValue(size);
    // An unknown value or the size already chosen changes nothing and emits nothing.
    if (!chosen || *chosen == m_size)
        return;
    m_size = *chosen;
    // The kind survives a change of size when the new size offers it too; otherwise the first one
    // offered replaces it, so the selection does not stay on a kind missing from the new list.
    const QList<WidgetKind> offered = WidgetKinds::available(m_size, m_simple);
    if (!offered.contains(m_kind))
        m_kind = offered.isEmpty() ? WidgetKind::pemmo : offered.first();
    emit changed();
}

void WidgetGalleryView::chooseKind(const QString &kind)
{
    const std::optional<WidgetKind> chosen = WidgetKinds::fromRawValue(kind);
    if (!chosen || *chosen == m_kind)
        return;
    m_kind = *chosen;
    emit changed();
}

void WidgetGalleryView::chooseStyle(const QString &style)
{
    // Unlike size and kind, this conversion has no empty result, so there is no unknown value to
    // turn away here.
    const WidgetStyle chosen = WidgetStyles::fromString(style);
    if (chosen == m_style)
        return;
    m_style = chosen;
    emit changed();
}

void WidgetGalleryView::confirm()
{
    // The configuration copied when the view was made serves only for its id here; the values sent
    // are the current picks.
    if (m_editing)
        m_controller.update(m_editing->id, m_size, m_style, m_kind, 0);
    else
        m_controller.add(m_size, m_kind, m_style);
    emit closeRequested();
}

WidgetGallery &WidgetGallery::shared()
{
    // Made with new and not destroyed at exit, when the application object that windows depend on
    // may already be gone. The first call also makes the connection to the controller, so gallery
    // requests emitted before it find no gallery.
    static WidgetGallery *instance = new WidgetGallery(DesktopWidgetController::shared());
    return *instance;
}

WidgetGallery::WidgetGallery(DesktopWidgetController &controller, QObject *parent)
    : QObject(parent)
    , m_controller(controller)
{
    connect(&m_controller, &DesktopWidgetController::galleryRequested, this, [this](const QUuid &id) { show(id); });
}

// The view is a child of this object and is deleted after this body, so the window showing it goes
// first.
WidgetGallery::~WidgetGallery()
{
    // Before the engine that made it.
    delete m_window;
}

void WidgetGallery::show(const QUuid &editing)
{
    // Never called from the gallery's own window (its buttons only close
    // it), so the window before can go at once, before the view it shows.
    if (m_window)
        m_window->close();
    delete m_window;
    delete m_view;
    if (!m_engine) {
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        LocalContent::keep(*m_engine);
    }
    // Left empty for a null id, and also when config() finds nothing for the id; in both cases the
    // view opens for adding.
    std::optional<DesktopWidgetConfig> config;
    if (!editing.isNull())
        config = m_controller.config(editing);
    // Simple mode is read once for each view, so a later change of the setting shows when the
    // gallery is next opened.
    auto *view = new WidgetGalleryView(m_controller, config, CoreSettings::simpleMode.get(), this);
    QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/Vesk/Widgets/qml/WidgetGalleryWindow.qml")));
    if (!component.isReady()) {
        // Qt 6.4 does not survive creating from a component that failed.
        qCWarning(lcWidgets).noquote() << component.errorString();
        delete view;
        return;
    }
    QObject *object = component.createWithInitialProperties({{QStringLiteral("gallery"), QVariant::fromValue(view)}});
    auto *window = qobject_cast<QQuickWindow *>(object);
    // Null covers both a failed creation and a root that is not a window. The view is not yet
    // stored in a member, so it is deleted here.
    if (!window) {
        qCWarning(lcWidgets).noquote() << component.errorString();
        delete object;
        delete view;
        return;
    }
    // This class deletes the window itself, in show() or the destructor, so the engine must not
    // collect it.
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    QPointer<QQuickWindow> weak(window);
    // With the window as context object, the connection ends when the window is deleted, even if
    // the view lives on a little longer.
    connect(view, &WidgetGalleryView::closeRequested, window, [weak] {
        if (weak)
            weak->close();
    });
    m_window = window;
    m_view = view;
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centres the window in the area free of task bars: in 1920 by 1040 at (0, 0) the centre
        // is (959, 519), so a 600 by 400 window goes to (659, 319).
        window->setPosition(area.center() - QPoint(window->width() / 2, window->height() / 2));
    }
    window->show();
    // Showing a window does not by itself guarantee it the focus, so activation is asked for as
    // well.
    window->requestActivate();
}

#include "moc_WidgetGallery.cpp"
