/*
 * Turns the model's state into ready-made maps for QML: a fixed table says which tools appear and
 * in which group, and each tile is reduced to finished text and flags. Model signals and a
 * language change all lead to the same full rebuild, which ends in `changed`. Taps and the Trash
 * and sleep buttons go the other way, straight into the model. Tiles are kept as a copy, while the
 * two notices are read from the model on every call. The model is held by reference and must
 * outlive the page.
 */
#include "tools/QuickToolsPage.h"

#include "foundation/CoreSettings.h"
#include "foundation/Lang.h"
#include "platform/desktop/SystemSettings.h"
#include "tools/QuickTool.h"
#include "tools/QuickToolsModel.h"

using QuickTool::Tool;

namespace {

// Holds the name in both languages, because the table is built once while the language can change
// later; the choice is made when the name is read.
struct Group
{
    const char *zh;
    const char *en;
    QList<Tool> tools;
};

const QList<Group> &groupList()
{
    static const QList<Group> list{
        {"文件整理辅助",
         "File Utilities",
         {QuickTool::desktopIcons, QuickTool::hiddenFiles, QuickTool::pathBar, QuickTool::fileExtensions,
          QuickTool::emptyTrash}},
        {"屏幕与操控", "Display & Input", {QuickTool::nightShift, QuickTool::trueTone, QuickTool::naturalScroll}},
        {"临时工具", "Temporary Tools", {QuickTool::keepAwake, QuickTool::cleanKeyboard}},
    };
    return list;
}

} // namespace

QuickToolsPage::QuickToolsPage(QObject *parent)
    : QuickToolsPage(QuickToolsModel::shared(), parent)
{
}

QuickToolsPage::QuickToolsPage(QuickToolsModel &model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    connect(&m_model, &QuickToolsModel::onChanged, this, &QuickToolsPage::rebuild);
    connect(&m_model, &QuickToolsModel::unsupportedChanged, this, &QuickToolsPage::rebuild);
    connect(&m_model, &QuickToolsModel::needsLidRecoveryChanged, this, &QuickToolsPage::needsLidRecoveryChanged);
    connect(&m_model, &QuickToolsModel::confirmingTrashChanged, this, &QuickToolsPage::confirmingTrashChanged);
    // Tiles hold text that is already translated, so a new language needs new tiles. groups()
    // translates on reading, but QML reads it again only after `changed`, which the rebuild emits.
    CoreSettings::language.onChanged(this, [this] { rebuild(); });
    rebuild();
}

QVariantList QuickToolsPage::groups() const
{
    QVariantList list;
    for (const Group &group : groupList()) {
        QStringList tools;
        for (Tool tool : group.tools)
            tools << QuickTool::rawValue(tool);
        // The tools are listed by raw value, the same strings that key `tiles`, so a view can look
        // up each tile from its group.
        list << QVariantMap{{QStringLiteral("name"), Lang::pick(group.zh, group.en)}, {QStringLiteral("tools"), tools}};
    }
    return list;
}

void QuickToolsPage::rebuild()
{
    QVariantMap tiles;
    for (const Group &group : groupList()) {
        for (Tool tool : group.tools) {
            const bool unsupported = m_model.isUnsupported(tool);
            // An unsupported switch shows as off, whatever value the model holds for it.
            const bool on = !unsupported && m_model.isOn(tool);
            const bool toggle = QuickTool::isToggle(tool);
            // An action keeps its description as the line and has no accessible value. A toggle
            // replaces both with its state, and being unsupported wins over that: nightShift
            // without support gets "Not available · Open Settings" as its line and "Not available"
            // as its value.
            QString line = QuickTool::detail(tool);
            QString value;
            if (unsupported) {
                line = Lang::pick("这台 Mac 不支持 · 去系统设置", "Not available · Open Settings");
                value = Lang::pick("不支持", "Not available");
            } else if (toggle) {
                line = on ? Lang::pick("已开启", "On") : Lang::pick("已关闭", "Off");
                value = line;
            }
            tiles.insert(QuickTool::rawValue(tool),
                         QVariantMap{
                             {QStringLiteral("title"), QuickTool::title(tool)},
                             {QStringLiteral("line"), line},
                             {QStringLiteral("symbol"), QuickTool::symbol(tool)},
                             {QStringLiteral("on"), on},
                             {QStringLiteral("unsupported"), unsupported},
                             {QStringLiteral("destructive"), QuickTool::isDestructive(tool)},
                             {QStringLiteral("tooltip"),
                              unsupported ? Lang::pick("读不到这项的状态，可能是屏幕不支持，或系统升级后不再开放",
                                                       "Can't read this setting: unsupported display or changed by "
                                                       "a macOS update")
                                          : QuickTool::detail(tool)},
                             {QStringLiteral("accessibleValue"), value},
                         });
        }
    }
    // The finished map is put in place before the signal, since directly connected readers run
    // inside the emit and must find the new tiles.
    m_tiles = tiles;
    emit changed();
}

bool QuickToolsPage::needsLidRecovery() const
{
    return m_model.needsLidRecovery();
}

bool QuickToolsPage::confirmingTrash() const
{
    return m_model.confirmingTrash();
}

void QuickToolsPage::refresh()
{
    m_model.refresh();
}

void QuickToolsPage::tap(const QString &raw)
{
    const std::optional<Tool> tool = QuickTool::fromRawValue(raw);
    if (!tool)
        return;
    const QString settings = QuickTool::settingsAddress(*tool);
    // Without a settings address there is nowhere to send the user, so the tap goes on to the
    // model like any other.
    if (m_model.isUnsupported(*tool) && !settings.isEmpty()) {
        platform::openSystemSettings(settings);
        return;
    }
    // The tile is not touched here; it changes once the model reports a new state through its
    // signals.
    m_model.toggle(*tool);
}

void QuickToolsPage::confirmEmptyTrash()
{
    m_model.confirmEmptyTrash();
}

void QuickToolsPage::cancelEmptyTrash()
{
    m_model.cancelEmptyTrash();
}

void QuickToolsPage::restoreSleep()
{
    m_model.checkLidAwake(true);
}

#include "moc_QuickToolsPage.cpp"
