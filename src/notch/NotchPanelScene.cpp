#include "notch/NotchPanelScene.h"

#include "notch/NotchController.h"
#include "notch/NotchState.h"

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
    QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/Vesk/Notch/qml/NotchView.qml")));
    QObject *made = component.createWithInitialProperties(
        {{QStringLiteral("notch"), QVariant::fromValue(static_cast<QObject *>(controller.state()))}});
    m_view.reset(qobject_cast<QQuickItem *>(made));
    if (!m_view) {
        delete made;
        qWarning("notch panel: %s", qPrintable(component.errorString()));
        return;
    }
    m_view->setParentItem(window.contentItem());
    connect(m_view.get(), SIGNAL(pinToggled()), this, SLOT(togglePin()));
    connect(m_view.get(), SIGNAL(collapseRequested()), this, SLOT(collapse()));
    connect(m_view.get(), SIGNAL(expandRequested()), this, SLOT(expand()));
}

NotchPanelScene::~NotchPanelScene()
{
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
