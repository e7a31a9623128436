/*
 * Supplies the shortcuts settings with lists built from the known actions and triggers, and ties
 * the snap trigger choice to the shared WindowSnap. A choice is written through WindowSnap, while
 * `changed` comes from the stored setting, so the setter emits nothing itself.
 */
#include "tools/ShortcutsSettingsSection.h"

#include "foundation/Defaults.h"
#include "foundation/HotkeyAction.h"
#include "tools/ToolsSettings.h"
#include "tools/WindowSnap.h"

#include <QVariantMap>

ShortcutsSettingsSection::ShortcutsSettingsSection(QObject *parent)
    : QObject(parent)
{
    ToolsSettings::windowSnapTrigger.onChanged(this, [this] { emit changed(); });
}

QVariantList ShortcutsSettingsSection::hotkeyActions() const
{
    QVariantList actions;
    // The id is the raw value and does not depend on the language; only the title is for display.
    for (HotkeyAction action : HotkeyAction::allCases())
        actions.append(
            QVariantMap{{QStringLiteral("id"), action.rawValue()}, {QStringLiteral("title"), action.title()}});
    return actions;
}

QVariantList ShortcutsSettingsSection::snapTriggers() const
{
    QVariantList triggers;
    for (SnapTrigger trigger : SnapTrigger::allCases()) {
        triggers.append(
            QVariantMap{{QStringLiteral("value"), trigger.rawValue()}, {QStringLiteral("label"), trigger.title()}});
    }
    return triggers;
}

QString ShortcutsSettingsSection::snapTrigger() const
{
    // No copy is kept here, so a reader gets the trigger that WindowSnap reports at that moment.
    return WindowSnap::shared().trigger().rawValue();
}

void ShortcutsSettingsSection::setSnapTrigger(const QString &raw)
{
    if (const std::optional<SnapTrigger> trigger = SnapTrigger::fromRawValue(raw))
        WindowSnap::shared().setTrigger(*trigger);
}

#include "moc_ShortcutsSettingsSection.cpp"
