/*
 * Turns registered commands into search entries, narrows them by the query and runs the chosen
 * one. The list is built in items() and shared; each model takes its own copy when made, so a
 * later rebuild does not reach an open palette. setQuery filters that copy again and puts the
 * selection back on the first row. Running an entry closes the palette through the window state,
 * then has the registry run the command by its ID.
 */
#include "app/CommandPalette.h"

#include "app/Page.h"
#include "app/WindowState.h"
#include "foundation/CommandRegistry.h"
#include "foundation/CoreSettings.h"
#include "foundation/Lang.h"
#include "tools/QuickTool.h"

#include <algorithm>

namespace {

// The eight actions the quick search lists first, in this order: the command,
// its subtitle (none: "Action") and the extra words it is found by.
struct ActionEntry
{
    const char *id;
    const char *subtitleZh;
    const char *subtitleEn;
    const char *words;
};

const ActionEntry actionEntries[] = {
    {"a.capture", "截图与贴图", "Capture & Pin", "screenshot jietu"},
    {"a.clean", "移到废纸篓，可撤销", "Move to Trash, undoable", "clean"},
    {"a.scan", nullptr, nullptr, "scan tijian zhineng"},
    {"a.notch", nullptr, nullptr, ""},
    {"a.shelf", nullptr, nullptr, "files shelf zancun wenjianjia"},
    {"a.release", nullptr, nullptr, "cpu gpu release shifang"},
    {"a.aireach", nullptr, nullptr, "ai deepseek doubao kimi"},
    {"a.perm", nullptr, nullptr, ""},
};

// The entry of the command `id` with its title and symbol; none when no
// module registered that command.
std::optional<PaletteItem> entry(const CommandRegistry &registry, const QString &id, const QString &subtitle,
                                 const QString &words)
{
    const Command *command = registry.find(id);
    if (!command)
        return std::nullopt;
    // Title and symbol are read now and stay as they were at the build. The action keeps the ID,
    // not the pointer, so it does not depend on where the command is stored.
    return PaletteItem(id, command->title(), subtitle, command->symbol, words, [&registry, id] { registry.run(id); });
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

// The first filtering reads m_all, which works because the class declares m_all before m_filtered;
// members are initialised in the order of declaration, not of this list.
CommandPalette::CommandPalette(QList<PaletteItem> all, WindowState &windowState, QObject *parent)
    : QAbstractListModel(parent)
    , m_all(std::move(all))
    , m_windowState(windowState)
    , m_filtered(filter(m_all, QString()))
{
}

QList<PaletteItem> CommandPalette::buildItems(const CommandRegistry &registry)
{
    QList<PaletteItem> list;
    const auto append = [&list](std::optional<PaletteItem> item) {
        if (item)
            list.append(std::move(*item));
    };
    const QString action = Lang::pick("操作", "Action");
    for (const ActionEntry &row : actionEntries) {
        const QString subtitle = row.subtitleEn ? Lang::pick(row.subtitleZh, row.subtitleEn) : action;
        append(entry(registry, QString::fromLatin1(row.id), subtitle, QString::fromLatin1(row.words)));
    }
    for (Page page : Page::allCases()) {
        // Pages and tools are found through a prefix, "p." or "t.", plus their raw value, so a
        // command must be registered under exactly that ID to appear. The raw value also serves as
        // a search word.
        if (!page.isSection())
            append(entry(registry, QStringLiteral("p.") + page.rawValue(), pageSubtitle(page), page.rawValue()));
    }
    const QString quickTool = Lang::pick("快捷工具", "Quick Tool");
    for (QuickTool::Tool tool : QuickTool::allCases()) {
        const QString raw = QuickTool::rawValue(tool);
        append(entry(registry, QStringLiteral("t.") + raw, quickTool, raw));
    }
    return list;
}

const QList<PaletteItem> &CommandPalette::items()
{
    // The language setting's value when the list was built ("en", "zh" or
    // "system"): a change of the system's language under "system" keeps it.
    // The count of commands is kept too: commands registered after a build
    // (at launch) make it again.
    static QString builtFor;
    static qsizetype commandsBuiltFrom = -1;
    static QList<PaletteItem> cache;
    const CommandRegistry &registry = CommandRegistry::shared();
    const QString setting = CoreSettings::language.get();
    // Only the number of commands is compared: swapping one command for another leaves the count,
    // and so the list, as it was.
    if (commandsBuiltFrom != registry.commands().size() || setting != builtFor) {
        cache = buildItems(registry);
        builtFor = setting;
        commandsBuiltFrom = registry.commands().size();
    }
    // The reference is to the one cache, whose entries a later call may replace; code that keeps
    // entries needs a copy, as the constructor takes.
    return cache;
}

QList<PaletteItem> CommandPalette::filter(const QList<PaletteItem> &all, const QString &query)
{
    // Only the query is lowered here. The keyword test below is case-sensitive, so it relies on
    // keywords that are in lower case already.
    QString q = query.toLower();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    // Blanks at the ends must go because the title test below uses the whole query: " clean " has
    // to become "clean" to match the start of a title.
    while (!q.isEmpty() && blank(q.front()))
        q.remove(0, 1);
    while (!q.isEmpty() && blank(q.back()))
        q.chop(1);
    if (q.isEmpty())
        return all.mid(0, 8);
    // Splits at spaces only, so a tab inside the query stays part of its word. The words may match
    // in any order.
    const QStringList tokens = q.split(u' ', Qt::SkipEmptyParts);
    QList<PaletteItem> kept;
    for (const PaletteItem &item : all) {
        const bool holdsEvery = std::all_of(tokens.begin(), tokens.end(),
                                            [&](const QString &token) { return item.keywords.contains(token); });
        if (holdsEvery)
            kept.append(item);
    }
    // Stable, so both groups keep the list's order: for "clean", the titles "Quick Clean",
    // "Clean", "Clean Up" become "Clean", "Clean Up", "Quick Clean".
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
    // Comes after the reset and the count signal, so a view reacting to the index already sees the
    // new rows. With no results the index is still 0, and run() refuses it by its range check.
    setIndex(0);
}

// Takes any value without a range check; run() does the checking.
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
    // The remainder of a negative number is negative in C++, hence the added n: from row 0 of 5, a
    // delta of -1 gives -1, then 4.
    setIndex(((m_index + delta) % n + n) % n);
}

void CommandPalette::run(int row)
{
    if (row < 0 || row >= count())
        return;
    // The entry's action may change what the list holds: keep it first.
    const std::function<void()> action = m_filtered.at(row).run;
    // From here on only the local copy is used and no member, so the action does not depend on
    // what closing does to this model.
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

#include "moc_CommandPalette.cpp"
