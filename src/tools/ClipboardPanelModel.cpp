/*
 * Presents the history as a flat, filtered and searchable list with one selected row. A change in
 * the history rebuilds the search keys and then the visible rows; a new query or filter rebuilds
 * only the rows. The keys run parallel to the history's items, so they must be renewed before
 * refresh() whenever the items change. Actions on a row go to the history, and the list follows
 * through the history's itemsChanged signal instead of editing its own rows.
 */
#include "tools/ClipboardPanelModel.h"

#include "foundation/Clock.h"
#include "foundation/FS.h"
#include "foundation/Lang.h"
#include "platform/apps/DesktopEntries.h"
#include "platform/system/HostPlaces.h"
#include "tools/ClipboardHistory.h"
#include "tools/FloatingPanelController.h"

#include <QUrl>

#include <algorithm>
#include <cstring>

ClipboardPanelModel::ClipboardPanelModel(ClipboardHistory &history, QObject *parent)
    : QAbstractListModel(parent)
    , m_history(history)
{
    connect(&history, &ClipboardHistory::itemsChanged, this, [this] {
        m_keys = searchKeys(m_history.items());
        refresh();
    });
    m_keys = searchKeys(history.items());
    // Only the thumbnails are announced as changed, which keeps the rows and the selection. The
    // check is needed because an empty list would give a last row of -1.
    connect(&history, &ClipboardHistory::thumbnailsRevisionChanged, this, [this] {
        if (!m_visible.isEmpty())
            emit dataChanged(createIndex(0, 0), createIndex(int(m_visible.size()) - 1, 0), {ThumbnailRole});
    });
    refresh();
}

// Keys are lower-cased and encoded once per change of the items, so typing a query does not
// convert every text again. The result has one key for each item, in the same order.
QList<QByteArray> ClipboardPanelModel::searchKeys(const QList<ClipItem> &items)
{
    QList<QByteArray> keys;
    keys.reserve(items.size());
    for (const ClipItem &item : items) {
        QString key = item.text.value_or(QString()).toLower();
        // A text's title is its trimmed text: looking in the text finds it.
        if (item.kind != ClipItem::Kind::text)
            key += QChar(0) + item.title().toLower();
        keys << key.toUtf8();
    }
    return keys;
}

// Builds the keys for this one call; refresh() uses the other overload with the keys it has kept.
QList<ClipItem> ClipboardPanelModel::visibleItems(const QList<ClipItem> &items, const QString &query, Filter filter)
{
    return visibleItems(items, searchKeys(items), query, filter);
}

// Needs one key per item at the same index, as made by searchKeys. Filter and query must both
// match. Pinned entries come first, and within each group the order of `items` stays.
QList<ClipItem> ClipboardPanelModel::visibleItems(const QList<ClipItem> &items, const QList<QByteArray> &keys,
                                                  const QString &query, Filter filter)
{
    // Spaces and tabs around the query go, line breaks stay.
    QString q = query.toLower();
    const auto isBlank = [](QChar c) { return c.isSpace() && c != QLatin1Char('\n') && c != QLatin1Char('\r'); };
    while (!q.isEmpty() && isBlank(q.front()))
        q.remove(0, 1);
    while (!q.isEmpty() && isBlank(q.back()))
        q.chop(1);
    // A query of blanks only is empty by now and matches everything. Otherwise bytes are compared
    // with bytes, which works because key and query are both lower-cased and UTF-8.
    const QByteArray needle = q.toUtf8();

    QList<ClipItem> pinnedFirst;
    QList<ClipItem> others;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const ClipItem &item = items.at(i);
        const bool keep = filter == all || (filter == text && item.kind == ClipItem::Kind::text)
                          || (filter == image && item.kind == ClipItem::Kind::image)
                          || (filter == files && item.kind == ClipItem::Kind::files)
                          || (filter == pinned && item.pinned);
        if (!keep)
            continue;
        const QByteArray &key = keys.at(i);
        if (!needle.isEmpty()
            && !::memmem(key.constData(), size_t(key.size()), needle.constData(), size_t(needle.size())))
            continue;
        (item.pinned ? pinnedFirst : others) << item;
    }
    return pinnedFirst + others;
}

void ClipboardPanelModel::refresh()
{
    const QList<ClipItem> visible = visibleItems(m_history.items(), m_keys, m_query, Filter(m_filter));
    // Skipping an equal result spares the views a reset, which would make them rebuild their rows.
    // A change to an entry hidden by the filter ends here.
    if (visible == m_visible)
        return;
    const int before = int(m_visible.size());
    beginResetModel();
    m_visible = visible;
    endResetModel();
    // Rows can change while their number does not: pinning an entry under the "all" filter only
    // reorders them.
    if (before != m_visible.size())
        emit countChanged();
}

int ClipboardPanelModel::rowCount(const QModelIndex &parent) const
{
    // A list has no children, so any valid parent has zero rows.
    return parent.isValid() ? 0 : int(m_visible.size());
}

QVariant ClipboardPanelModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !inside(index.row()))
        return {};
    const ClipItem &item = m_visible.at(index.row());
    switch (role) {
    case TitleRole: {
        const QString title = item.title();
        // A blank title is shown as one space, so the role never gives an empty string.
        return title.isEmpty() ? QStringLiteral(" ") : title;
    }
    case SymbolRole:
        if (item.kind == ClipItem::Kind::image)
            return QStringLiteral("photo");
        if (item.kind == ClipItem::Kind::files)
            return QStringLiteral("doc");
        // Trimming lets a copied address with a line break after it still count as a link. The
        // prefix test covers both http and https.
        return QUrl(item.text.value_or(QString()).trimmed()).scheme().startsWith(QLatin1String("http"))
                   ? QStringLiteral("link")
                   : QStringLiteral("text.alignleft");
    case ThumbnailRole: {
        const QString path = m_history.thumbnailPath(item);
        if (path.isEmpty())
            return QString();
        QUrl url = QUrl::fromLocalFile(path);
        // The revision makes the URL differ after each thumbnail change. With the same URL, a view
        // could go on showing the image it has cached.
        url.setQuery(QStringLiteral("r=%1").arg(m_history.thumbnailsRevision()));
        return url.toString();
    }
    case FileRole: {
        const QStringList paths = item.paths();
        return paths.isEmpty() ? QString() : paths.first();
    }
    case PinnedRole:
        return item.pinned;
    case DateRole:
        return relativeDate(item.date, Clock::shared().now());
    case NumberRole:
        // The first nine rows are numbered: row 0 gives 1, row 8 gives 9, and row 9 onwards gives
        // 0 for no number.
        return index.row() < 9 ? index.row() + 1 : 0;
    case KindRole:
        return ClipItem::kindName(item.kind);
    case AppRole: {
        if (!item.app)
            return QString();
        // Names are kept by application identifier, since views ask for this role again and again
        // and the lookup works through the application folders. A name once found is used from
        // then on, even if it is empty.
        auto found = m_appNames.constFind(*item.app);
        if (found == m_appNames.constEnd())
            found = m_appNames.insert(*item.app,
                                      platform::DesktopEntries::nameOfApplication(
                                          *item.app, platform::HostPlaces::forHome(FS::home()).applicationFolders()));
        return *found;
    }
    }
    return {};
}

QHash<int, QByteArray> ClipboardPanelModel::roleNames() const
{
    return {{TitleRole, "title"},   {SymbolRole, "symbol"}, {ThumbnailRole, "thumbnail"},
            {FileRole, "file"},     {PinnedRole, "pinned"}, {DateRole, "date"},
            {NumberRole, "number"}, {KindRole, "kind"},     {AppRole, "app"}};
}

// queryChanged goes out before the rows are rebuilt, so a handler connected to it still sees the
// old ones. The selection then returns to the first row, as the old index would point to an
// unrelated entry.
void ClipboardPanelModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    refresh();
    setIndex(0);
}

void ClipboardPanelModel::setFilter(int filter)
{
    // Relies on `all` being the lowest filter value and `pinned` the highest; refresh() converts
    // the stored number back to Filter without checking again.
    if (filter < all || filter > pinned)
        return;
    if (filter != m_filter) {
        m_filter = filter;
        emit filterChanged();
        refresh();
    }
    // Outside the condition, so choosing the current filter again also moves the selection to the
    // top.
    setIndex(0);
}

void ClipboardPanelModel::setIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    emit indexChanged();
}

QStringList ClipboardPanelModel::filterTitles() const
{
    return {Lang::pick("全部", "All"), Lang::pick("文字", "Text"), Lang::pick("图片", "Images"),
            Lang::pick("文件", "Files"), Lang::pick("置顶", "Pinned")};
}

QString ClipboardPanelModel::emptyText() const
{
    // Looks at the whole history, not the visible rows, to tell a search without result from a
    // history with nothing in it.
    return m_history.count() > 0 ? Lang::pick("没有找到", "No matches")
                                 : Lang::pick("复制一些内容后，就会出现在这里", "Copy something and it shows up here");
}

bool ClipboardPanelModel::accessDenied() const
{
    return m_history.accessDenied();
}

void ClipboardPanelModel::move(int step)
{
    const int count = int(m_visible.size());
    if (count == 0)
        return;
    // Wraps at both ends. The remainder of a negative number is negative in C++, hence the added
    // count: with 5 rows, a step of -1 from row 0 gives -1, then 4, the last row.
    setIndex(((m_index + step) % count + count) % count);
}

// `position` is a zero-based visible row, so the row numbered 1 is position 0. The last argument
// asks the history to paste as well as copy; copyOnly passes false.
void ClipboardPanelModel::pasteVisible(int position)
{
    if (inside(position))
        m_history.paste(m_visible.at(position), true);
}

void ClipboardPanelModel::copyOnly(int position)
{
    if (inside(position))
        m_history.paste(m_visible.at(position), false);
}

void ClipboardPanelModel::togglePin(int position)
{
    if (inside(position))
        m_history.togglePin(m_visible.at(position));
}

void ClipboardPanelModel::remove(int position)
{
    if (inside(position))
        m_history.remove(m_visible.at(position));
}

void ClipboardPanelModel::pinSelected()
{
    togglePin(m_index);
}

void ClipboardPanelModel::deleteSelected()
{
    if (!inside(m_index))
        return;
    // Both values are taken before the removal, which can shrink the visible rows through
    // itemsChanged.
    const int count = int(m_visible.size());
    const int selected = m_index;
    m_history.remove(m_visible.at(selected));
    // The selection stays in place, on the entry that moves up, unless the last row went. With 5
    // rows, deleting row 4 selects row 3, and deleting row 1 keeps 1. Deleting the sole row gives
    // 0.
    setIndex(std::min(selected, std::max(count - 2, 0)));
}

void ClipboardPanelModel::escape()
{
    m_history.panel().closeAndReactivate();
}

QString ClipboardPanelModel::relativeDate(const QDateTime &date, const QDateTime &now)
{
    // A date ahead of `now`, as after the clock was set back, counts as zero seconds and reads
    // "just now".
    const qint64 seconds = std::max<qint64>(0, date.secsTo(now));
    if (seconds < 60)
        return Lang::pick("刚刚", "just now");
    // Each division rounds down: 59 seconds is "just now", 119 seconds is 1 minute, and 47 hours
    // is 1 day.
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return Lang::pick("%1 分钟前", minutes == 1 ? "%1 minute ago" : "%1 minutes ago").arg(minutes);
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return Lang::pick("%1 小时前", hours == 1 ? "%1 hour ago" : "%1 hours ago").arg(hours);
    const qint64 days = hours / 24;
    return Lang::pick("%1 天前", days == 1 ? "%1 day ago" : "%1 days ago").arg(days);
}

#include "moc_ClipboardPanelModel.cpp"
