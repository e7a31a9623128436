/*
 * Exposes the stored menu bar settings to a settings view and writes the view's choices back. The
 * getters read the stored values each time and no copy is kept here, so the setters emit nothing
 * themselves: changed() comes only from the Defaults handler, which also catches changes made
 * elsewhere.
 */
#include "monitor/MenuBarSettingsSection.h"

#include "foundation/Defaults.h"
#include "foundation/InstalledServices.h"
#include "monitor/MenuBarSettings.h"
#include "monitor/Metric.h"

#include <QVariantMap>

namespace {

QStringList splitMetrics(const QString &raw)
{
    return raw.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

} // namespace

MenuBarSettingsSection::MenuBarSettingsSection(QObject *parent)
    : QObject(parent)
    , m_built(InstalledServices::built(MenuBarSettings::menuBarEnabled))
{
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString &key) {
        if (isAnyOf(key, MenuBarSettings::menuBarEnabled, MenuBarSettings::menuBarStyle,
                    MenuBarSettings::menuBarMetrics))
            emit changed();
    });
}

bool MenuBarSettingsSection::on() const
{
    return MenuBarSettings::menuBarEnabled.get();
}

QString MenuBarSettingsSection::style() const
{
    return MenuBarSettings::menuBarStyle.get();
}

QString MenuBarSettingsSection::metricsRaw() const
{
    return MenuBarSettings::menuBarMetrics.get();
}

QStringList MenuBarSettingsSection::selectedMetrics() const
{
    return splitMetrics(metricsRaw());
}

QVariantList MenuBarSettingsSection::metricChoices() const
{
    QVariantList choices;
    for (Metric metric : Metric::allCases()) {
        choices.append(QVariantMap{{QStringLiteral("id"), metric.rawValue()},
                                   {QStringLiteral("title"), metric.title()},
                                   {QStringLiteral("symbol"), metric.symbol()}});
    }
    return choices;
}

// Toggling "gpu" in "cpu,gpu,memory" gives "cpu,memory"; toggling it again gives "cpu,memory,gpu",
// so a metric that returns goes to the end. Removing the last key leaves an empty string. Keys are
// compared exactly, without trimming spaces or ignoring case.
QString MenuBarSettingsSection::toggledMetrics(const QString &raw, const QString &key)
{
    QStringList keys = splitMetrics(raw);
    if (keys.contains(key))
        keys.removeAll(key);
    else
        keys.append(key);
    return keys.join(QLatin1Char(','));
}

void MenuBarSettingsSection::setOn(bool on)
{
    // Stored before the switch is announced, so code run by switched() that reads the setting
    // finds the new value.
    MenuBarSettings::menuBarEnabled.set(on);
    InstalledServices::switched(MenuBarSettings::menuBarEnabled, on);
}

void MenuBarSettingsSection::setStyle(const QString &style)
{
    MenuBarSettings::menuBarStyle.set(style);
}

void MenuBarSettingsSection::toggleMetric(const QString &key)
{
    MenuBarSettings::menuBarMetrics.set(toggledMetrics(metricsRaw(), key));
}

#include "moc_MenuBarSettingsSection.cpp"
