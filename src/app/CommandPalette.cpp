#include "app/CommandPalette.h"

#include "app/Navigation.h"
#include "app/Page.h"
#include "app/PlannedDesktopTools.h"
#include "app/WindowState.h"
#include "cleaning/CleaningPages.h"
#include "cleaning/JunkModel.h"
#include "foundation/CoreSettings.h"
#include "foundation/Lang.h"
#include "notch/NotchController.h"
#include "notch/NotchState.h"
#include "tools/QuickTool.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

// Runs `work` on a later turn of the main thread's event loop, so that the
// entry's action returns at once.
void later(std::function<void()> work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

void expandNotch()
{
    NotchController &notch = NotchController::shared();
    if (notch.hasPanel())
        notch.state()->setExpanded(true);
}

QList<PaletteItem> actions(Navigation &navigation, WindowState &window)
{
    const QString action = Lang::pick("操作", "Action");
    return {
        PaletteItem(QStringLiteral("a.capture"), Lang::pick("截取区域", "Capture Region"),
                    Lang::pick("截图与贴图", "Capture & Pin"), QStringLiteral("viewfinder"),
                    QStringLiteral("screenshot jietu"), [] { later(&PlannedDesktopTools::captureRegion); }),
        PaletteItem(QStringLiteral("a.clean"), Lang::pick("一键清理缓存", "Quick Clean"),
                    Lang::pick("移到废纸篓，可撤销", "Move to Trash, undoable"), QStringLiteral("sparkles"),
                    QStringLiteral("clean"),
                    [] {
                        later([] { CleaningPages::shared().junk()->quickClean(); });
                    }),
        PaletteItem(QStringLiteral("a.scan"), Lang::pick("一键体检", "Check-up"), action,
                    QStringLiteral("magnifyingglass"), QStringLiteral("scan tijian zhineng"),
                    // The check-up itself starts from the overview page.
                    [&navigation] { navigation.navigate(Page::dashboard); }),
        PaletteItem(QStringLiteral("a.notch"), Lang::pick("展开刘海面板", "Show Notch Panel"), action,
                    QStringLiteral("rectangle.topthird.inset.filled"), QString(), &expandNotch),
        PaletteItem(QStringLiteral("a.shelf"), Lang::pick("刘海文件架", "File Shelf"), action, QStringLiteral("tray"),
                    QStringLiteral("files shelf zancun wenjianjia"),
                    [] {
                        // The shelf lives in the notch panel: start the notch
                        // when it is not running, then open the panel.
                        NotchController &notch = NotchController::shared();
                        if (!notch.hasPanel())
                            notch.start();
                        expandNotch();
                    }),
        PaletteItem(QStringLiteral("a.release"), Lang::pick("检查高占用应用", "Check Busy Apps"), action,
                    QStringLiteral("bolt.badge.checkmark"), QStringLiteral("cpu gpu release shifang"),
                    [&navigation, &window] {
                        navigation.navigate(Page::dashboard);
                        window.setShowRelease(true);
                    }),
        PaletteItem(QStringLiteral("a.aireach"), Lang::pick("检测 AI 服务连通", "Check AI Services"), action,
                    QStringLiteral("network"), QStringLiteral("ai deepseek doubao kimi"),
                    [&navigation] { navigation.navigate(Page::maintenance); }),
        PaletteItem(QStringLiteral("a.perm"), Lang::pick("权限设置", "Permissions"), action,
                    QStringLiteral("lock.shield"), QString(), [&window] { window.setShowPermissions(true); }),
    };
}

QString pageSubtitle(Page page)
{
    const QString word = Lang::pick("页面", "Page");
    if (const std::optional<Page> section = page.section())
        return section->title() + QStringLiteral(" › ") + word;
    return word;
}

} // namespace

CommandPalette::CommandPalette(QObject *parent)
    : CommandPalette(items(), WindowState::shared(), parent)
{
}

CommandPalette::CommandPalette(QList<PaletteItem> all, WindowState &windowState, QObject *parent)
    : QAbstractListModel(parent)
    , m_all(std::move(all))
    , m_windowState(windowState)
    , m_filtered(filter(m_all, QString()))
{
}

QList<PaletteItem> CommandPalette::buildItems(Navigation &navigation, WindowState &windowState)
{
    QList<PaletteItem> list = actions(navigation, windowState);
    for (Page page : Page::allCases()) {
        if (page.isSection())
            continue;
        list.append(PaletteItem(QStringLiteral("p.") + page.rawValue(), page.title(), pageSubtitle(page), page.symbol(),
                                page.rawValue(), [&navigation, page] { navigation.navigate(page); }));
    }
    const QString quickTool = Lang::pick("快捷工具", "Quick Tool");
    for (QuickTool::Tool tool : QuickTool::allCases()) {
        list.append(PaletteItem(QStringLiteral("t.") + QuickTool::rawValue(tool), QuickTool::title(tool), quickTool,
                                QuickTool::symbol(tool), QuickTool::rawValue(tool),
                                [tool] { PlannedDesktopTools::toggleQuickTool(tool); }));
    }
    return list;
}

const QList<PaletteItem> &CommandPalette::items()
{
    // The language setting's value when the list was built ("en", "zh" or
    // "system"): a change of the system's language under "system" keeps it.
    static QString builtFor;
    static QList<PaletteItem> cache;
    static bool built = false;
    const QString setting = CoreSettings::language.get();
    if (!built || setting != builtFor) {
        cache = buildItems(Navigation::shared(), WindowState::shared());
        builtFor = setting;
        built = true;
    }
    return cache;
}

QList<PaletteItem> CommandPalette::filter(const QList<PaletteItem> &all, const QString &query)
{
    QString q = query.toLower();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (!q.isEmpty() && blank(q.front()))
        q.remove(0, 1);
    while (!q.isEmpty() && blank(q.back()))
        q.chop(1);
    if (q.isEmpty())
        return all.mid(0, 8);
    const QStringList tokens = q.split(u' ', Qt::SkipEmptyParts);
    QList<PaletteItem> kept;
    for (const PaletteItem &item : all) {
        const bool holdsEvery = std::all_of(tokens.begin(), tokens.end(),
                                            [&](const QString &token) { return item.keywords.contains(token); });
        if (holdsEvery)
            kept.append(item);
    }
    std::stable_partition(kept.begin(), kept.end(),
                          [&](const PaletteItem &item) { return item.title.toLower().startsWith(q); });
    return kept;
}

void CommandPalette::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    beginResetModel();
    m_filtered = filter(m_all, m_query);
    endResetModel();
    emit queryChanged();
    emit countChanged();
    m_index = -1; // announce the reset even when the selection was already on the first row
    setIndex(0);
}

void CommandPalette::setIndex(int index)
{
    if (m_index == index)
        return;
    m_index = index;
    emit indexChanged();
}

void CommandPalette::move(int delta)
{
    const int n = count();
    if (n == 0)
        return;
    setIndex(((m_index + delta) % n + n) % n);
}

void CommandPalette::run(int row)
{
    if (row < 0 || row >= count())
        return;
    // The entry's action may change what the list holds: keep it first.
    const std::function<void()> action = m_filtered.at(row).run;
    close();
    if (action)
        action();
}

void CommandPalette::close()
{
    m_windowState.setPaletteOpen(false);
}

int CommandPalette::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant CommandPalette::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const PaletteItem &item = m_filtered.at(index.row());
    switch (role) {
    case IDRole:
        return item.id;
    case Qt::DisplayRole:
    case TitleRole:
        return item.title;
    case SubtitleRole:
        return item.subtitle;
    case SymbolRole:
        return item.symbol;
    default:
        return {};
    }
}

QHash<int, QByteArray> CommandPalette::roleNames() const
{
    return {{IDRole, "itemID"}, {TitleRole, "title"}, {SubtitleRole, "subtitle"}, {SymbolRole, "symbol"}};
}
