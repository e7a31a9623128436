/*
 * Backs the window snapping page: it switches the feature, lists the trigger keys and drives a
 * demo pad. The switch writes the setting and starts or stops the shared WindowSnap, while the
 * demo only changes a local value and moves no window. Changes of trigger or language are passed
 * on as one signal, since the labels depend on the language.
 */
#include "tools/WindowSnapPage.h"

#include "foundation/CoreSettings.h"
#include "platform/desktop/SystemSettings.h"
#include "tools/SnapAction.h"
#include "tools/ToolsSettings.h"
#include "tools/WindowSnap.h"

#include <QVariantMap>

WindowSnapPage::WindowSnapPage(QObject *parent)
    : WindowSnapPage(WindowSnap::shared(), parent)
{
}

WindowSnapPage::WindowSnapPage(WindowSnap &snap, QObject *parent)
    : QObject(parent)
    , m_snap(snap)
    , m_enabled(WindowSnap::isEnabled())
    , m_demo(int(SnapAction::right))
{
    connect(&snap, &WindowSnap::triggerChanged, this, &WindowSnapPage::triggersChanged);
    CoreSettings::language.onChanged(this, [this] { emit triggersChanged(); });
}

void WindowSnapPage::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    // The setting must be written before start(), which reads it and returns early while it is
    // off.
    ToolsSettings::windowSnapEnabled.set(enabled);
    if (enabled)
        m_snap.start();
    else
        m_snap.stop();
    emit enabledChanged();
}

QVariantList WindowSnapPage::triggers() const
{
    QVariantList list;
    for (SnapTrigger trigger : SnapTrigger::allCases())
        list.append(
            QVariantMap{{QStringLiteral("value"), trigger.rawValue()}, {QStringLiteral("label"), trigger.title()}});
    return list;
}

QString WindowSnapPage::triggerTitle() const
{
    return m_snap.trigger().title();
}

bool WindowSnapPage::canGrant() const
{
    return platform::hasSystemSettingsPanes();
}

void WindowSnapPage::hover(double x, double y)
{
    const double half = kPadSize / 2;
    // Offsets are taken from the pad's middle, with y turned upwards as in the real gesture.
    const std::optional<SnapAction> action = SnapAction::fromOffset(x - half, half - y, kPadCentreRadius);
    // The centre shows maximize at once, without the real gesture's rest.
    setDemo(action ? action->rawValue() : int(SnapAction::maximize));
}

void WindowSnapPage::leave()
{
    setDemo(int(SnapAction::right));
}

void WindowSnapPage::setDemo(int demo)
{
    if (std::exchange(m_demo, demo) != demo)
        emit demoChanged();
}

#include "moc_WindowSnapPage.cpp"
