/*
 * Prepares the texts and rows of a page on disk space growth, taken from the attached ledger
 * model. latest and baseline choose two snapshots, changes compares them, and the summary, the
 * rows and the unexplained amount are worked out from that on each call. File searches and
 * application name lookups run on the global thread pool; their results return through qApp's
 * thread into members, and contentChanged then tells the page to read again.
 */
#include "storage/SpaceGrowthPage.h"

#include "foundation/Clock.h"
#include "foundation/FS.h"
#include "foundation/Format.h"
#include "foundation/IfAlive.h"
#include "foundation/InstalledAppIndex.h"
#include "foundation/Lang.h"
#include "platform/desktop/FileViewer.h"

#include <QLocale>
#include <QThreadPool>
#include <QtConcurrent>
#include <algorithm>

namespace {

constexpr qint64 kOrangeDrop = 5'368'709'120; // 5 GiB
constexpr qint64 kWeek = 604800;

QString freeText(const SpaceSnapshot &snapshot)
{
    return formatBytes(snapshot.free);
}

} // namespace

SpaceGrowthPage::SpaceGrowthPage(QObject *parent)
    : QObject(parent)
{
}

SpaceGrowthPage::~SpaceGrowthPage()
{
    // Reaches the file searches, which inherit from m_work. The name lookups in resolveNames do
    // not use it and depend on ifAlive alone when the page goes away.
    m_work.cancel();
}

void SpaceGrowthPage::setLedger(SpaceLedgerModel *ledger)
{
    // Connecting the same ledger again would run the handler below twice for each signal.
    if (m_ledger == ledger)
        return;
    if (m_ledger)
        disconnect(m_ledger, nullptr, this, nullptr);
    m_ledger = ledger;
    if (m_ledger) {
        // The braced list needs all four signals to have one member pointer type; a signal with
        // other parameters would need its own connect.
        for (auto signal : {&SpaceLedgerModel::snapshotsChanged, &SpaceLedgerModel::capturingChanged,
                            &SpaceLedgerModel::periodChanged, &SpaceLedgerModel::loadedChanged})
            connect(m_ledger, signal, this, [this] {
                // A new snapshot or period can bring in children whose names were not asked for
                // yet. The signal does not wait for them: rows show the raw names until the lookup
                // ends and emits again.
                resolveNames(changes());
                emit contentChanged();
            });
    }
    emit ledgerChanged();
    // Runs for a null ledger too: changes() is then empty, no lookup starts, and the signal makes
    // the page drop the old content.
    resolveNames(changes());
    emit contentChanged();
}

// ---- The comparison -------------------------------------------------------------

std::optional<SpaceSnapshot> SpaceGrowthPage::latest() const
{
    if (!m_ledger || m_ledger->snapshots().isEmpty())
        return std::nullopt;
    // Takes the last element as the newest, so it depends on the model keeping its snapshots in
    // time order.
    return m_ledger->snapshots().last();
}

std::optional<SpaceSnapshot> SpaceGrowthPage::baseline() const
{
    const auto last = latest();
    if (!last)
        return std::nullopt;
    // A value from latest() proves m_ledger is set, so it needs no second test here.
    return SpaceLedgerModel::baseline(m_ledger->snapshots(), *last, m_ledger->period());
}

QList<SpaceChange> SpaceGrowthPage::changes() const
{
    const auto last = latest();
    const auto base = baseline();
    // An empty list therefore also means that there is nothing to compare with yet; callers that
    // must tell the cases apart test baseline() themselves.
    if (!last || !base)
        return {};
    return SpaceLedger::changes(*base, *last, SpaceLedger::roots());
}

QString SpaceGrowthPage::state() const
{
    // A running capture matters only while no snapshot exists. Once there is one, the state stays
    // "firstDay" or "comparison" during later captures, and only showRecordNow reacts to them.
    if (!latest())
        return capturing() ? QStringLiteral("measuring") : QStringLiteral("start");
    return baseline() ? QStringLiteral("comparison") : QStringLiteral("firstDay");
}

bool SpaceGrowthPage::capturing() const
{
    return m_ledger && m_ledger->capturing();
}

bool SpaceGrowthPage::showRecordNow() const
{
    return latest().has_value() && !capturing();
}

QVariantList SpaceGrowthPage::periods() const
{
    QVariantList list;
    for (SpaceLedger::Period period : SpaceLedger::allPeriods())
        list.append(QVariantMap{{QStringLiteral("raw"), SpaceLedger::rawValue(period)},
                                {QStringLiteral("title"), SpaceLedger::title(period)}});
    return list;
}

QVariantMap SpaceGrowthPage::summary() const
{
    const auto last = latest();
    const auto base = baseline();
    if (!last || !base)
        return {};
    // Positive when space was lost: 100 GB free before and 90 GB now is a drop of 10 GB. The
    // opposite case gives -10 GB, which is why the "grew" texts format -drop.
    const qint64 drop = base->free - last->free;
    const int n = SpaceLedger::days(base->date, last->date);
    const QString dayWord = n == 1 ? QStringLiteral(" day") : QStringLiteral(" days");
    const QString count = QString::number(n);
    const SpaceLedger::Drop kind = SpaceLedger::dropClass(drop);
    QString headline;
    switch (kind) {
    case SpaceLedger::Drop::dropped:
        headline = Lang::pick(QStringLiteral("这 ") + count + QStringLiteral(" 天可用空间少了 ") + formatBytes(drop),
                              QStringLiteral("Free space dropped ") + formatBytes(drop) + QStringLiteral(" in ") + count
                                  + dayWord);
        break;
    case SpaceLedger::Drop::barelyChanged:
        headline = Lang::pick(QStringLiteral("这 ") + count + QStringLiteral(" 天可用空间基本没变"),
                              QStringLiteral("Free space barely changed in ") + count + dayWord);
        break;
    case SpaceLedger::Drop::grew:
        headline = Lang::pick(QStringLiteral("这 ") + count + QStringLiteral(" 天可用空间多了 ") + formatBytes(-drop),
                              QStringLiteral("Free space grew ") + formatBytes(-drop) + QStringLiteral(" in ") + count
                                  + dayWord);
        break;
    }
    // The sentence on the biggest grower is optional, the comparison after it is not. The English
    // one ends in a space because the next is appended directly.
    QString body;
    const QList<SpaceChange> grown = SpaceLedger::growers(changes());
    if (!grown.isEmpty()) {
        // Taking the first as the biggest depends on SpaceLedger::growers returning the largest
        // growth first.
        const SpaceChange &top = grown.first();
        body = Lang::pick(QStringLiteral("长得最多的是「") + top.root.title + QStringLiteral("」（+")
                              + formatBytes(top.growth()) + QStringLiteral("）。"),
                          QStringLiteral("The biggest grower is ") + top.root.title + QStringLiteral(" (+")
                              + formatBytes(top.growth()) + QStringLiteral("). "));
    }
    body += Lang::pick(
        QStringLiteral("对比 ") + dateTimeText(base->date) + QStringLiteral(" 和 ") + dateTimeText(last->date)
            + QStringLiteral("，现在还剩 ") + freeText(*last) + QStringLiteral("。"),
        QStringLiteral("Comparing ") + dateTimeText(base->date) + QStringLiteral(" with ") + dateTimeText(last->date)
            + QStringLiteral("; ") + freeText(*last) + QStringLiteral(" free now."));
    // The symbol follows the class of the drop, while "orange" tests the amount itself. The test
    // is strict, so a drop of exactly 5 GiB is not orange, nor is any gain, whose drop is
    // negative.
    return {
        {QStringLiteral("symbol"), kind == SpaceLedger::Drop::dropped ? QStringLiteral("chart.line.uptrend.xyaxis")
                                                                      : QStringLiteral("checkmark.seal.fill")},
        {QStringLiteral("orange"), drop > kOrangeDrop},
        {QStringLiteral("headline"), headline},
        {QStringLiteral("body"), body},
    };
}

QString SpaceGrowthPage::signedBytes(qint64 bytes)
{
    // The sign is written here and formatBytes gets the magnitude: -2048 becomes a minus sign
    // (U+2212, not a hyphen) before the text for 2048. Zero gets a plus.
    return (bytes >= 0 ? QStringLiteral("+") : QStringLiteral("\u2212")) + formatBytes(bytes >= 0 ? bytes : -bytes);
}

QVariantMap SpaceGrowthPage::rowMap(const SpaceChange &change) const
{
    const QString path = change.root.path;
    QVariantList children;
    for (const SpaceChange::Child &child : change.children) {
        // "shown" looks up m_names under root path, slash, child name. resolveNames must build its
        // keys the same way, or the lookup misses and the raw name stays. "name" and "path" keep
        // the raw name in any case, so actions work on the real folder.
        children.append(QVariantMap{
            {QStringLiteral("name"), child.name},
            {QStringLiteral("shown"), oneLineName(m_names.value(path + QLatin1Char('/') + child.name, child.name))},
            {QStringLiteral("change"), signedBytes(child.growth())},
            {QStringLiteral("grew"), child.growth() >= 1},
            {QStringLiteral("path"), path + QLatin1Char('/') + child.name},
        });
    }
    // Sizes are whole bytes, so this means any growth above zero. An unchanged folder reads "+" in
    // "growth" yet has "grew" false.
    const bool grew = change.growth() >= 1;
    const bool showsNewFiles = change.root.personal && grew;
    // A personal root can be expanded even without listed children. "newFiles" is empty both
    // before a search and after one that found nothing; "loadingFiles" tells whether one is still
    // running.
    return {
        {QStringLiteral("path"), path},
        {QStringLiteral("title"), change.root.title},
        {QStringLiteral("symbol"), change.root.symbol},
        {QStringLiteral("personal"), change.root.personal},
        {QStringLiteral("reliable"), change.reliable},
        {QStringLiteral("before"), formatBytes(change.before)},
        {QStringLiteral("after"), formatBytes(change.after)},
        {QStringLiteral("growth"), signedBytes(change.growth())},
        {QStringLiteral("grew"), grew},
        {QStringLiteral("expandable"), !change.children.isEmpty() || change.root.personal},
        {QStringLiteral("expanded"), m_expanded.contains(path)},
        {QStringLiteral("children"), children},
        {QStringLiteral("showsNewFiles"), showsNewFiles},
        {QStringLiteral("loadingFiles"), m_loadingFiles.contains(path)},
        {QStringLiteral("newFiles"), fileMaps(m_newFiles.value(path))},
    };
}

QVariantList SpaceGrowthPage::growers() const
{
    QVariantList rows;
    for (const SpaceChange &change : SpaceLedger::growers(changes()))
        rows.append(rowMap(change));
    return rows;
}

QVariantList SpaceGrowthPage::shrinkers() const
{
    QVariantList rows;
    for (const SpaceChange &change : SpaceLedger::shrinkers(changes()))
        rows.append(rowMap(change));
    return rows;
}

bool SpaceGrowthPage::showsUnexplained() const
{
    const auto last = latest();
    const auto base = baseline();
    // The threshold decides only whether the amount is shown; unexplainedText formats it without
    // testing the size again.
    return last && base && SpaceLedger::unexplained(*base, *last, changes()) >= SpaceLedger::unexplainedShown;
}

QString SpaceGrowthPage::unexplainedText() const
{
    const auto last = latest();
    const auto base = baseline();
    if (!last || !base)
        return {};
    // The plus is fixed, not taken from the sign, so this text belongs with a true
    // showsUnexplained().
    return QStringLiteral("+") + formatBytes(SpaceLedger::unexplained(*base, *last, changes()));
}

// ---- The first day --------------------------------------------------------------

QString SpaceGrowthPage::firstDayBody() const
{
    const auto last = latest();
    if (!last)
        return {};
    const QString free = freeText(*last);
    return Lang::pick(
        QStringLiteral("现在还剩 ") + free + QStringLiteral("。") + QStringLiteral("Pemmo")
            + QStringLiteral(
                "之后每天会自动记一笔，明天起就能看到哪些文件夹在变大。下面先按文件日期列出最近 7 天新加的大文件。"),
        free + QStringLiteral(" free now. ") + QStringLiteral("Pemmo")
            + QStringLiteral(" records daily from here on — check back tomorrow to see what's growing. "
                             "Meanwhile, here are large files added in the last 7 days."));
}

QVariantList SpaceGrowthPage::recent() const
{
    // A search still running and one without results both give an empty list.
    return m_recent ? fileMaps(*m_recent) : QVariantList();
}

QVariantList SpaceGrowthPage::folderSizes() const
{
    const auto last = latest();
    if (!last)
        return {};
    QList<std::pair<SpaceLedger::Root, SpaceSnapshot::Folder>> rows;
    for (const SpaceLedger::Root &root : SpaceLedger::roots()) {
        // A root the snapshot has no entry for is left out, not shown as zero.
        if (const auto entry = last->folder(root.path))
            rows.append({root, *entry});
    }
    // Stable, so folders of equal size stay in the order of SpaceLedger::roots().
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto &a, const auto &b) { return a.second.bytes > b.second.bytes; });
    QVariantList list;
    for (const auto &[root, entry] : rows) {
        list.append(QVariantMap{
            {QStringLiteral("path"), root.path},
            {QStringLiteral("title"), root.title},
            {QStringLiteral("symbol"), root.symbol},
            {QStringLiteral("size"), formatBytes(entry.bytes)},
            {QStringLiteral("complete"), entry.complete},
        });
    }
    return list;
}

QVariantList SpaceGrowthPage::fileMaps(const QList<SpaceLedger::NewFile> &files) const
{
    QVariantList list;
    for (const SpaceLedger::NewFile &file : files) {
        list.append(QVariantMap{
            {QStringLiteral("path"), file.path},
            {QStringLiteral("name"), oneLineName(FS::lastComponent(file.path))},
            {QStringLiteral("date"), dateText(file.added)},
            {QStringLiteral("size"), formatBytes(file.size)},
        });
    }
    return list;
}

// ---- Actions --------------------------------------------------------------------

void SpaceGrowthPage::toggle(const QString &path)
{
    // remove() returns true only if the path was expanded, so it serves as both the test and the
    // collapse. Files already found stay in m_newFiles, and a search under way goes on.
    if (m_expanded.remove(path)) {
        emit contentChanged();
        return;
    }
    m_expanded.insert(path);
    const auto base = baseline();
    const QList<SpaceChange> all = changes();
    const auto change =
        std::find_if(all.cbegin(), all.cend(), [&](const SpaceChange &c) { return c.root.path == path; });
    // Starts a search only for rows that have a section for new files, with the same condition as
    // showsNewFiles in rowMap. A stored result, even an empty one, or a search still running
    // prevents another, so collapsing and expanding a row quickly does not search twice.
    const bool search = base && change != all.cend() && change->root.personal && change->growth() >= 1
                        && !m_newFiles.contains(path) && !m_loadingFiles.contains(path);
    if (search) {
        m_loadingFiles.insert(path);
        // Copied, as is the path in the capture, because the search outlives this call and its
        // local variables.
        const QDateTime since = base->date;
        QtConcurrent::run(QThreadPool::globalInstance(),
                          Task::inherit(m_work,
                                        [path, since] {
                                            return SpaceLedger::newFiles(path, since, SpaceLedger::newFileMinimum,
                                                                         SpaceLedger::newFileLimit);
                                        }))
            .then(qApp, ifAlive(this, [this, path](const QList<SpaceLedger::NewFile> &files) {
                      // Both members change before the signal, so the page does not read a row
                      // that is neither loading nor filled.
                      m_newFiles.insert(path, files);
                      m_loadingFiles.remove(path);
                      emit contentChanged();
                  }));
    }
    emit contentChanged();
}

void SpaceGrowthPage::loadRecent()
{
    // m_recent stays unset until the result is published, so the flag is what stops a second
    // search in the meantime. It is not reset here, and a later call does nothing.
    if (m_recent || m_recentRequested)
        return;
    m_recentRequested = true;
    QList<SpaceLedger::Root> personal;
    for (const SpaceLedger::Root &root : SpaceLedger::roots()) {
        if (root.personal)
            personal.append(root);
    }
    // The same seven days that firstDayBody announces, counted back from this moment and not from
    // midnight.
    const QDateTime since = Clock::shared().now().addSecs(-kWeek);
    QtConcurrent::run(
        QThreadPool::globalInstance(),
        Task::inherit(m_work, [personal, since] { return SpaceLedger::newFilesInRoots(personal, since); }))
        .then(qApp, ifAlive(this, [this](const QList<SpaceLedger::NewFile> &files) {
                  // Published on a later turn: a search that ended at once must not
                  // change the page while it is still showing the section.
                  QMetaObject::invokeMethod(
                      this,
                      [this, files] {
                          m_recent = files;
                          emit contentChanged();
                      },
                      Qt::QueuedConnection);
              }));
}

void SpaceGrowthPage::appear()
{
    if (m_ledger)
        m_ledger->recordOnAppearance();
}

void SpaceGrowthPage::recordNow()
{
    if (m_ledger)
        m_ledger->recordNow();
}

void SpaceGrowthPage::reveal(const QString &path)
{
    platform::revealInFileManager(path);
}

// ---- Names and dates ----------------------------------------------------------

QString SpaceGrowthPage::childDisplayName(const QString &rootPath, const QString &name)
{
    // Uses nothing but its arguments and the application index, since resolveNames calls it on a
    // pool thread. Children of other folders, and names without a dot, come back unchanged.
    const bool sandbox =
        rootPath.endsWith(QStringLiteral("/Containers")) || rootPath.endsWith(QStringLiteral("/Group Containers"));
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (!sandbox || dot < 0)
        return name;
    // Group folders carry a ten-character team prefix or "group." before the
    // identifier.
    const QString candidate = (dot == 10 || name.startsWith(QStringLiteral("group."))) ? name.mid(dot + 1) : name;
    // "ABCDE12345.com.example.app" has its first dot at 10 and "group.com.example.app" has the
    // known prefix, so both ask for "com.example.app".
    QString app = InstalledAppIndex::applicationPath(candidate);
    // The cut can be wrong: "enterprise.tool" also has its first dot at 10 and was shortened to
    // "tool". The whole name is therefore tried before giving up.
    if (app.isEmpty() && candidate != name)
        app = InstalledAppIndex::applicationPath(name);
    if (app.isEmpty())
        return name;
    return FS::lastComponent(app).remove(QStringLiteral(".app"));
}

void SpaceGrowthPage::resolveNames(const QList<SpaceChange> &changes)
{
    QList<std::pair<QString, QString>> asks; // root, child
    for (const SpaceChange &change : changes) {
        for (const SpaceChange::Child &child : change.children) {
            const QString key = change.root.path + QLatin1Char('/') + child.name;
            // Repeats the tests childDisplayName starts with, so that names it would return
            // unchanged do not cost a background lookup.
            if (!m_namesAsked.contains(key) && child.name.contains(QLatin1Char('.'))
                && (change.root.path.endsWith(QStringLiteral("/Containers"))
                    || change.root.path.endsWith(QStringLiteral("/Group Containers")))) {
                // Marked when asked, not when answered: ledger signals that arrive during the
                // lookup do not ask again, and neither does a name for which no application was
                // found.
                m_namesAsked.insert(key);
                asks.append({change.root.path, child.name});
            }
        }
    }
    // With nothing new to ask, no job starts and no extra contentChanged follows.
    if (asks.isEmpty())
        return;
    // The job holds its own copy of the pairs and does not touch the page, whose members are
    // changed only in the continuation.
    QtConcurrent::run(QThreadPool::globalInstance(), [asks] {
        QHash<QString, QString> names;
        for (const auto &[root, name] : asks)
            names.insert(root + QLatin1Char('/') + name, childDisplayName(root, name));
        return names;
    }).then(qApp, ifAlive(this, [this](const QHash<QString, QString> &names) {
                // Merges into the names already known, replacing equal keys. contentChanged is
                // emitted without another resolveNames, so an answer does not set off a new round.
                m_names.insert(names);
                emit contentChanged();
            }));
}

QString SpaceGrowthPage::dateTimeText(const QDateTime &date)
{
    return formatDayAndTime(date);
}

QString SpaceGrowthPage::dateText(const QDateTime &date)
{
    return formatDay(date);
}

#include "moc_SpaceGrowthPage.cpp"
