/*
 * Turns tab identifiers into titles and symbols through one table, and exposes the stored
 * selection to QML. An identifier is the enumerator's name, looked up by EnumKeys, and the enum
 * value is then the index into the table. SettingsTabs holds no selection of its own: reads and
 * writes go to the setting, whose change comes back as selectedChanged, so writes from elsewhere
 * reach QML as well.
 */
#include "app/SettingsTab.h"

#include "app/AppSettings.h"
#include "foundation/EnumKeys.h"
#include "foundation/Lang.h"

#include <array>

namespace {

struct Row
{
    SettingsTab::Id tab;
    const char *zh;
    const char *en;
    const char *symbol;
};

// One row per tab, in declaration order; the identifier is the case name.
constexpr std::array<Row, SettingsTab::count> rows = {{
    {SettingsTab::general, "通用", "General", "gearshape.fill"},
    {SettingsTab::appearance, "外观", "Appearance", "paintpalette.fill"},
    {SettingsTab::pemmo, "Pemmo", "Pemmo", "heart.fill"},
    {SettingsTab::menuBar, "菜单栏与刘海", "Menu Bar & Notch", "menubar.rectangle"},
    {SettingsTab::shortcuts, "快捷键", "Shortcuts", "command"},
    {SettingsTab::automation, "自动化", "Automation", "wand.and.stars"},
    {SettingsTab::privacy, "隐私", "Privacy", "lock.fill"},
    {SettingsTab::advanced, "高级", "Advanced", "slider.horizontal.3"},
}};

// Checked at compile time: with the rows for appearance and pemmo exchanged, rows[1].tab would be
// 2 and the build would stop instead of showing wrong titles.
constexpr bool rowsInDeclarationOrder()
{
    for (int i = 0; i < SettingsTab::count; ++i) {
        if (rows[i].tab != i)
            return false;
    }
    return true;
}
static_assert(rowsInDeclarationOrder(), "rows are indexed by SettingsTab::Id");

} // namespace

std::optional<SettingsTab> SettingsTab::fromRawValue(const QString &raw)
{
    if (const std::optional<Id> id = EnumKeys::fromName<Id>(raw))
        return SettingsTab(*id);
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
    return EnumKeys::name(m_id);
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
    AppSettings::settingsTab.onChanged(this, [this] { emit selectedChanged(); });
}

SettingsTabs *SettingsTabs::shared()
{
    static SettingsTabs *tabs = new SettingsTabs;
    return tabs;
}

SettingsTabs *SettingsTabs::create(QQmlEngine *, QJSEngine *)
{
    // QML would otherwise take ownership of the object create() returns and delete it with the
    // engine, while C++ still uses the shared one.
    QQmlEngine::setObjectOwnership(shared(), QQmlEngine::CppOwnership);
    return shared();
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
    return AppSettings::settingsTab.get();
}

void SettingsTabs::setSelected(const QString &raw)
{
    // Stored unchecked; title() and symbol() give an empty string for an unknown identifier.
    AppSettings::settingsTab.set(raw);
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

#include "moc_SettingsTab.cpp"
