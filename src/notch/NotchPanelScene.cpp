/*
 * Loads the notch's QML view with an engine of its own and places it in the given window. The view
 * receives the state, focus timer and agenda as initial properties, and two settings are written
 * to it now and after each change. Its signals come back through the slots here to the controller.
 */
#include "notch/NotchPanelScene.h"

#include "design/LocalContent.h"
#include "foundation/Defaults.h"
#include "notch/Agenda.h"
#include "notch/FocusTimer.h"
#include "notch/NotchController.h"
#include "notch/NotchSettings.h"
#include "notch/NotchState.h"
#include "platform/windows/Compositing.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

NotchPanelScene::NotchPanelScene(QQuickWindow &window, NotchController &controller)
    : m_controller(controller)
    , m_engine(std::make_unique<QQmlEngine>())
{
    // The static modules put their qmldir files under qrc:/Vesk/...
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    LocalContent::keep(*m_engine);
    QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/Vesk/Notch/qml/NotchView.qml")));
    QObject *made = component.createWithInitialProperties(
        {{QStringLiteral("notch"), QVariant::fromValue(static_cast<QObject *>(controller.state()))},
         {QStringLiteral("focusTimer"), QVariant::fromValue(static_cast<QObject *>(&FocusTimer::shared()))},
         {QStringLiteral("agenda"), QVariant::fromValue(static_cast<QObject *>(&Agenda::shared()))}});
    // Null both when the component failed and when its root is not a QQuickItem; in the second
    // case the object made still has to be deleted.
    m_view.reset(qobject_cast<QQuickItem *>(made));
    if (!m_view) {
        delete made;
        qWarning("notch panel: %s", qPrintable(component.errorString()));
        return;
    }
    // Sets only the visual parent, so m_view goes on holding the item.
    m_view->setParentItem(window.contentItem());
    // The layout and glass settings, now and whenever they change.
    auto readSettings = [view = m_view.get()] {
        view->setProperty("classic", NotchSettings::notchClassicLayout.get());
        view->setProperty("frostedGlass", NotchSettings::notchGlassV2.get());
    };
    readSettings();
    // Without a compositor a translucent panel cannot show what lies behind it: it is drawn opaque black then.
    m_view->setProperty("reduceTransparency", platform::reduceTransparency());
    connect(&Defaults::shared(), &Defaults::changed, this, [readSettings](const QString &key) {
        if (key == NotchSettings::notchClassicLayout.key() || key == NotchSettings::notchGlassV2.key())
            readSettings();
    });
    // The signals are declared in QML and have no C++ member to point to, hence the connection by
    // name.
    connect(m_view.get(), SIGNAL(pinToggled()), this, SLOT(togglePin()));
    connect(m_view.get(), SIGNAL(collapseRequested()), this, SLOT(collapse()));
    connect(m_view.get(), SIGNAL(expandRequested()), this, SLOT(expand()));
}

NotchPanelScene::~NotchPanelScene()
{
    // The view must go while its engine still exists, whatever the order of the members.
    m_view.reset();
}

void NotchPanelScene::togglePin()
{
    m_controller.togglePin();
}

void NotchPanelScene::collapse()
{
    m_controller.collapse();
}

void NotchPanelScene::expand()
{
    m_controller.expand(false);
}

#include "moc_NotchPanelScene.cpp"
