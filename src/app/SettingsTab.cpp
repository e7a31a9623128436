#include "app/SettingsTab.h"

#include "foundation/Defaults.h"
#include "foundation/Lang.h"

#include <array>

namespace {

struct Row
{
    const char *id;
    const char *zh;
    const char *en;
    const char *symbol;
};

const std::array<Row, SettingsTab::count> rows = {{
    {"general", "通用", "General", "gearshape.fill"},
    {"appearance", "外观", "Appearance", "paintpalette.fill"},
    {"pemmo", "Pemmo", "Pemmo", "heart.fill"},
    {"menuBar", "菜单栏与刘海", "Menu Bar & Notch", "menubar.rectangle"},
    {"shortcuts", "快捷键", "Shortcuts", "command"},
    {"automation", "自动化", "Automation", "wand.and.stars"},
    {"privacy", "隐私", "Privacy", "lock.fill"},
    {"advanced", "高级", "Advanced", "slider.horizontal.3"},
}};

const QString kKey = QStringLiteral("settingsTab");

} // namespace

std::optional<SettingsTab> SettingsTab::fromRawValue(const QString &raw)
{
    for (int i = 0; i < count; ++i) {
        if (raw == QLatin1String(rows[i].id))
            return SettingsTab(Id(i));
    }
    return std::nullopt;
}

QList<SettingsTab> SettingsTab::allCases()
{
    QList<SettingsTab> tabs;
    for (int i = 0; i < count; ++i)
        tabs.append(SettingsTab(Id(i)));
    return tabs;
}

QString SettingsTab::rawValue() const
{
    return QString::fromLatin1(rows[m_id].id);
}

QString SettingsTab::title() const
{
    return Lang::pick(rows[m_id].zh, rows[m_id].en);
}

QString SettingsTab::symbol() const
{
    return QString::fromLatin1(rows[m_id].symbol);
}

SettingsTabs::SettingsTabs(QObject *parent)
    : QObject(parent)
{
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString &key) {
        if (key == kKey)
            emit selectedChanged();
    });
}

SettingsTabs *SettingsTabs::instance()
{
    static SettingsTabs *tabs = new SettingsTabs;
    return tabs;
}

SettingsTabs *SettingsTabs::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

QStringList SettingsTabs::all() const
{
    QStringList ids;
    for (SettingsTab tab : SettingsTab::allCases())
        ids << tab.rawValue();
    return ids;
}

QString SettingsTabs::selected() const
{
    return Defaults::shared().stringOr(kKey, QStringLiteral("general"));
}

void SettingsTabs::setSelected(const QString &raw)
{
    Defaults::shared().setValue(kKey, raw);
}

QString SettingsTabs::title(const QString &raw) const
{
    const std::optional<SettingsTab> tab = SettingsTab::fromRawValue(raw);
    return tab ? tab->title() : QString();
}

QString SettingsTabs::symbol(const QString &raw) const
{
    const std::optional<SettingsTab> tab = SettingsTab::fromRawValue(raw);
    return tab ? tab->symbol() : QString();
}
