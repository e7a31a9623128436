/*
 * Turns the monitor's figures, the quick tools' states and the linked advice and update into texts
 * and maps that the panel's QML reads. Nothing is cached here: the getters read their source at
 * each call, and the constructor only forwards the sources' signals to this object's own, upon
 * which the view reads again. In the other direction the buttons pass their work to
 * StatusPanelLink or the tools model. A button that leads to the main window first emits
 * closeRequested, then acts.
 */
#include "menubar/MenuBarPanel.h"

#include "foundation/CoreSettings.h"
#include "foundation/Format.h"
#include "foundation/Lang.h"
#include "foundation/StatusPanelLink.h"
#include "monitor/DevicesModel.h"
#include "monitor/Metric.h"
#include "monitor/SystemMonitor.h"
#include "tools/QuickTool.h"
#include "tools/QuickToolsModel.h"

#include <QVariantMap>
#include <cstdlib>

MenuBarPanel::MenuBarPanel(SystemMonitor &monitor, DevicesModel *devices, QuickToolsModel *tools, QObject *parent)
    : QObject(parent)
    , m_monitor(monitor)
    , m_devices(devices)
    , m_tools(tools)
{
    // Three signals of the monitor end in the one changed(), so any of them makes the view read
    // the battery, rings, rates and free space together.
    connect(&m_monitor, &SystemMonitor::figuresChanged, this, &MenuBarPanel::changed);
    connect(&m_monitor, &SystemMonitor::memoryChanged, this, &MenuBarPanel::changed);
    connect(&m_monitor, &SystemMonitor::diskFreeChanged, this, &MenuBarPanel::changed);
    StatusPanelLink &link = StatusPanelLink::shared();
    connect(&link, &StatusPanelLink::adviceChanged, this, &MenuBarPanel::adviceChanged);
    connect(&link, &StatusPanelLink::updateChanged, this, &MenuBarPanel::updateChanged);
    if (m_tools)
        connect(m_tools, &QuickToolsModel::onChanged, this, &MenuBarPanel::toolsChanged);
    // The mode selects another list in toolOrder(), so the whole tool list is read again and not
    // just the states.
    CoreSettings::simpleMode.onChanged(this, [this] { emit toolsChanged(); });
    // The panel's window is made once and kept: the texts written here must
    // be read again in the new language.
    CoreSettings::language.onChanged(this, [this] {
        // Ring titles, tool titles and the update's sentence are put together in the getters, so
        // announcing the properties again is enough to translate them.
        emit changed();
        emit toolsChanged();
        emit updateChanged();
    });
}

// Charging wins over the level: the percentage is then not looked at.
QString MenuBarPanel::batterySymbolFor(int percent, bool charging)
{
    if (charging)
        return QStringLiteral("battery.100percent.bolt");
    int level = 0;
    // The comparison is strict, so a later level must be nearer to replace an earlier one. 62 is
    // 12 away from 50 and 13 from 75 and gives 50; 63 gives 75. Values beyond the ends settle on 0
    // or 100.
    for (int candidate : {0, 25, 50, 75, 100}) {
        if (std::abs(percent - candidate) < std::abs(percent - level))
            level = candidate;
    }
    return QStringLiteral("battery.%1percent").arg(level);
}

// Each string here must be a raw value that QuickTool::fromRawValue() knows, because tools() uses
// its result without a test.
QStringList MenuBarPanel::toolOrder(bool simpleMode)
{
    if (simpleMode)
        return {QStringLiteral("keepAwake"), QStringLiteral("darkMode"), QStringLiteral("cleanKeyboard"),
                QStringLiteral("lockScreen")};
    return {QStringLiteral("keepAwake"),   QStringLiteral("darkMode"),      QStringLiteral("desktopIcons"),
            QStringLiteral("hiddenFiles"), QStringLiteral("cleanKeyboard"), QStringLiteral("cleanScreen"),
            QStringLiteral("lockScreen"),  QStringLiteral("screenSaver")};
}

QString MenuBarPanel::batteryText() const
{
    const std::optional<int> battery = m_monitor.battery();
    return battery ? QString::number(*battery) + QLatin1Char('%') : QString();
}

// Empty without a battery, like batteryText(), so that text and symbol come and go together.
QString MenuBarPanel::batterySymbol() const
{
    const std::optional<int> battery = m_monitor.battery();
    return battery ? batterySymbolFor(*battery, m_monitor.charging()) : QString();
}

QVariantList MenuBarPanel::rings() const
{
    // One set of figures serves all four rings, so they show the same moment.
    const MetricFigures figures = MetricFigures::of(m_monitor);
    QVariantList list;
    for (Metric metric : {Metric::cpu, Metric::gpu, Metric::memory, Metric::temperature}) {
        list.append(QVariantMap{{QStringLiteral("title"), metric.title()},
                                {QStringLiteral("value"), metric.valueText(figures)},
                                {QStringLiteral("fraction"), metric.fraction(figures)}});
    }
    return list;
}

QString MenuBarPanel::downText() const
{
    return formatRate(m_monitor.down());
}

QString MenuBarPanel::upText() const
{
    return formatRate(m_monitor.up());
}

QString MenuBarPanel::freeText() const
{
    return formatBytes(m_monitor.diskFree());
}

// Without advice the map holds "shown" alone; a reader has to look at it before using the other
// keys.
QVariantMap MenuBarPanel::advice() const
{
    const std::optional<StatusPanelLink::Advice> &advice = StatusPanelLink::shared().advice();
    if (!advice)
        return {{QStringLiteral("shown"), false}};
    return {{QStringLiteral("shown"), true},
            {QStringLiteral("mood"), advice->mood},
            {QStringLiteral("title"), advice->title},
            {QStringLiteral("detail"), advice->detail},
            {QStringLiteral("warn"), advice->warn}};
}

QString MenuBarPanel::updateText() const
{
    // The version is dereferenced only after this test. The sentence is built at each read in the
    // language then set, which is why a change of language emits updateChanged().
    const std::optional<QString> &version = StatusPanelLink::shared().update();
    if (!version)
        return QString();
    return Lang::pick(QStringLiteral("Pemmo ") + *version + QString::fromUtf8(" 可以更新了"),
                      QStringLiteral("Pemmo ") + *version + QStringLiteral(" is available"));
}

QVariantList MenuBarPanel::tools() const
{
    QVariantList list;
    // A panel made without a tools model gives an empty list, and toggleTool() and refreshTools()
    // then do nothing.
    if (!m_tools)
        return list;
    for (const QString &id : toolOrder(CoreSettings::simpleMode.get())) {
        // Dereferenced unchecked: the ids come from toolOrder() and not from outside, unlike those
        // given to toggleTool().
        const QuickTool::Tool tool = *QuickTool::fromRawValue(id);
        list.append(QVariantMap{{QStringLiteral("id"), id},
                                {QStringLiteral("symbol"), QuickTool::symbol(tool)},
                                {QStringLiteral("title"), QuickTool::title(tool)},
                                {QStringLiteral("detail"), QuickTool::detail(tool)},
                                {QStringLiteral("on"), m_tools->isOn(tool)},
                                {QStringLiteral("destructive"), QuickTool::isDestructive(tool)}});
    }
    return list;
}

// The panel never holds the keyboard here, so the main window coming forward
// does not take it away from it: each button that brings the window forward
// closes the panel first.
void MenuBarPanel::openWindow()
{
    emit closeRequested();
    StatusPanelLink::shared().showMainWindow();
}

void MenuBarPanel::openSettings()
{
    emit closeRequested();
    // The page is chosen before the window is shown, so the window comes forward with the request
    // already made.
    StatusPanelLink::shared().navigate(QStringLiteral("settings"));
    StatusPanelLink::shared().showMainWindow();
}

void MenuBarPanel::quit()
{
    StatusPanelLink::shared().quit();
}

void MenuBarPanel::openAdvice()
{
    emit closeRequested();
    const StatusPanelLink &link = StatusPanelLink::shared();
    // The advice may have gone since the panel drew it; then the window still opens, only without
    // changing the page.
    if (link.advice())
        link.navigate(link.advice()->page);
    link.showMainWindow();
}

void MenuBarPanel::openUpdate()
{
    emit closeRequested();
    StatusPanelLink::shared().promptUpdate();
    StatusPanelLink::shared().showMainWindow();
}

void MenuBarPanel::toggleTool(const QString &id)
{
    // The id comes from QML and may be unknown, in which case nothing happens. No signal is
    // emitted here: the view hears of a new state through the model's onChanged.
    if (const std::optional<QuickTool::Tool> tool = QuickTool::fromRawValue(id); tool && m_tools)
        m_tools->toggle(*tool);
}

void MenuBarPanel::refreshTools()
{
    if (m_tools)
        m_tools->refresh();
}

#include "moc_MenuBarPanel.cpp"
