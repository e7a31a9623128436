/*
 * Backs a page that lists one chat application's files and cleans those of the ticked kinds that
 * are older than a number of months. select() starts a walk on a pool thread; its result returns
 * to the application's thread and reaches m_files through setFiles(). The change signals then
 * refill m_filtered and pass on as viewChanged. The rows and the action text read that cached
 * list, while totalSize() and clean() filter again when called. The setters emit only on a real
 * change, which spares the page needless rebuilds.
 */
#include "cleaning/ChatModel.h"

#include "foundation/Clock.h"
#include "foundation/DeleteMode.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FS.h"
#include "foundation/FileItem.h"
#include "foundation/Format.h"
#include "foundation/IfAlive.h"
#include "foundation/InstalledAppIndex.h"
#include "foundation/Lang.h"
#include "platform/system/HostPlaces.h"

#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QtConcurrent>

using ChatCleaner::ChatApp;
using ChatCleaner::ChatFile;
using ChatCleaner::FileType;

namespace {

QString shortDate(const QDateTime &date)
{
    // The day is the user's own: 22:00 UTC on 1 March is shown as 2 March at UTC+8.
    const QDate day = date.toLocalTime().date();
    return Lang::isEnglish() ? QLocale(QLocale::English).toString(day, QStringLiteral("MMM d, yyyy"))
                             : day.toString(QStringLiteral("yyyy年M月d日"));
}

QString longDate(const QDateTime &date)
{
    const QDate day = date.toLocalTime().date();
    return Lang::isEnglish() ? QLocale(QLocale::English).toString(day, QStringLiteral("MMMM d, yyyy"))
                             : day.toString(QStringLiteral("yyyy年M月d日"));
}

// "3 个月前": the largest whole unit between `date` and `now`.
QString relativeZh(const QDateTime &date, const QDateTime &now)
{
    const QDate from = date.toLocalTime().date();
    const QDate to = now.toLocalTime().date();
    // Calendar months first, less one when the day of the month is not reached yet. From 31
    // January to 28 February this gives 1, then 0 as 28 < 31, so the answer falls to weeks: 28
    // days, "4 周前".
    int months = (to.year() - from.year()) * 12 + (to.month() - from.month());
    if (to.day() < from.day())
        --months;
    // Integer division drops the rest: 23 months are "1 年前".
    if (months >= 12)
        return QStringLiteral("%1 年前").arg(months / 12);
    if (months >= 1)
        return QStringLiteral("%1 个月前").arg(months);
    const qint64 days = from.daysTo(to);
    if (days >= 7)
        return QStringLiteral("%1 周前").arg(days / 7);
    if (days >= 1)
        return QStringLiteral("%1 天前").arg(days);
    // A date later than `now` ends here too, as its months and days are zero or negative.
    return QStringLiteral("今天");
}

} // namespace

ChatModel::ChatModel(QObject *parent)
    : QObject(parent)
{
    // Everything the page derives follows the files, the kinds and the age;
    // the filtered list is made once per change, before the page reads it.
    for (auto signal : {&ChatModel::filesChanged, &ChatModel::typesChanged, &ChatModel::olderThanMonthsChanged})
        connect(this, signal, this, [this] { m_filtered = filteredFiles(); });
    // Connected after the refill above on purpose: Qt calls a signal's slots in the order they
    // were connected, so m_filtered is already new when viewChanged goes out. appChanged appears
    // only here, as it changes texts and not which files pass the filter.
    for (auto signal : {&ChatModel::filesChanged, &ChatModel::typesChanged, &ChatModel::olderThanMonthsChanged,
                        &ChatModel::appChanged})
        connect(this, signal, this, &ChatModel::viewChanged);
}

ChatModel::~ChatModel()
{
    // Nobody is left to take the result, so the walk is told to stop rather than run on.
    if (m_scanTask)
        m_scanTask->cancel();
}

QStringList ChatModel::typesList() const
{
    QStringList list;
    // Goes by allFileTypes and not by the set, as a QSet has no fixed order; the same choice gives
    // the same list each time.
    for (FileType type : ChatCleaner::allFileTypes) {
        if (m_types.contains(type))
            list << ChatCleaner::rawValue(type);
    }
    return list;
}

void ChatModel::setOlderThanMonths(int months)
{
    // A negative number would put the cutoff in the future. Zero is allowed: the cutoff is then
    // the present moment.
    if (months < 0 || months == m_olderThanMonths)
        return;
    m_olderThanMonths = months;
    emit olderThanMonthsChanged();
}

void ChatModel::setTypes(const QSet<FileType> &types)
{
    if (types == m_types)
        return;
    m_types = types;
    emit typesChanged();
}

void ChatModel::toggleType(const QString &raw)
{
    const std::optional<FileType> type = ChatCleaner::fileTypeFromRaw(raw);
    if (!type)
        return;
    // Works on a copy, so that setTypes() can still compare with the old set and emits once.
    QSet<FileType> types = m_types;
    // remove() tells whether the kind was in the set: if it was, it is now unticked, if not, it
    // gets ticked.
    if (!types.remove(*type))
        types.insert(*type);
    setTypes(types);
}

void ChatModel::setAllTypes(bool on)
{
    setTypes(on ? QSet<FileType>(ChatCleaner::allFileTypes.begin(), ChatCleaner::allFileTypes.end())
                : QSet<FileType>());
}

void ChatModel::setScanning(bool scanning)
{
    if (scanning == m_scanning)
        return;
    m_scanning = scanning;
    emit scanningChanged();
}

void ChatModel::setFiles(const QList<ChatFile> &files)
{
    // After select() has emptied the list, a scan that finds nothing stops here without
    // filesChanged; its end shows only through scanningChanged.
    if (files == m_files)
        return;
    m_files = files;
    emit filesChanged();
}

void ChatModel::select(const ChatApp &app)
{
    // A scan still running belongs to an earlier choice: it stops and its
    // result is dropped below, so the list never shows another app's files.
    if (m_scanTask)
        m_scanTask->cancel();
    // Choosing the same application again scans anew but does not emit appChanged.
    const bool changed = !m_app || !(*m_app == app);
    m_app = app;
    if (changed)
        emit appChanged();
    // Scanning goes on before the list is emptied, and off only after the result is set, so the
    // page never sees an empty list that looks like a finished scan in between.
    setScanning(true);
    setFiles({});

    // Cancelling is not enough: a walk may have finished already, with its continuation waiting in
    // the event loop. The application's id cannot tell two scans of the same application apart, so
    // each scan gets a mark of its own.
    const QUuid generation = QUuid::createUuid();
    m_scanGeneration = generation;
    Task::Token token;
    m_scanTask = token;
    // Scanner and application are copied into the closure, so the worker does not touch this
    // object, which may change or go away meanwhile.
    Scanner scanner = m_scanner ? m_scanner : Scanner(&ChatCleaner::scan);
    QFuture<QList<ChatFile>> walk = QtConcurrent::run(Task::inherit(token, [scanner, app] { return scanner(app); }));
    // With qApp as context this runs on the application's thread, where m_files and the signals
    // are used.
    m_lastScan = walk.then(qApp, ifAlive(this, [this, generation, id = app.id](const QList<ChatFile> &files) {
                               if (generation != m_scanGeneration || !m_app || m_app->id != id)
                                   return;
                               m_scanTask.reset();
                               setFiles(files);
                               setScanning(false);
                           }));
}

void ChatModel::selectId(const QString &id)
{
    if (const std::optional<ChatApp> found = ChatCleaner::app(id))
        select(*found);
}

QDateTime ChatModel::cutoffDate() const
{
    const QDateTime now = Clock::shared().now();
    // addMonths() shortens the day where it must: 31 May less three months is 28 February, or 29
    // in a leap year.
    const QDateTime cutoff = now.addMonths(-m_olderThanMonths);
    return cutoff.isValid() ? cutoff : now;
}

QList<ChatFile> ChatModel::filteredFiles() const
{
    QList<ChatFile> out;
    if (m_types.isEmpty())
        return out;
    // Taken once, so that all files are measured against the same moment. A file dated exactly at
    // the cutoff stays out, and those that pass keep their order in m_files.
    const QDateTime cutoff = cutoffDate();
    for (const ChatFile &file : m_files) {
        if (m_types.contains(file.type) && file.date < cutoff)
            out << file;
    }
    return out;
}

qint64 ChatModel::totalSize() const
{
    return totalItemSize(filteredFiles());
}

qint64 ChatModel::sizeOfType(FileType type) const
{
    // Counts files of any age, ticked kind or not, so the figures beside the kinds hold still
    // while the age or the ticks change.
    qint64 sum = 0;
    for (const ChatFile &file : m_files) {
        if (file.type == type)
            sum += file.size;
    }
    return sum;
}

int ChatModel::countOfType(FileType type) const
{
    return int(std::count_if(m_files.begin(), m_files.end(), [type](const ChatFile &f) { return f.type == type; }));
}

QString ChatModel::cleanTitle(const QString &appName)
{
    return Lang::pick(QStringLiteral("清理") + appName + QStringLiteral("聊天文件"),
                      QStringLiteral("Clean ") + appName + QStringLiteral(" chat files"));
}

QFuture<void> ChatModel::clean()
{
    DeletionEngine::RunRequest request;
    // Takes every file that passes the filter now, including those beyond the rows the page shows.
    for (const ChatFile &file : filteredFiles()) {
        FileItem item;
        item.url = file.url;
        item.size = file.size;
        item.kind = ItemKind::other;
        item.selected = true;
        // The file as scanned: one replaced or rewritten since is left alone.
        item.snapshot = file.snapshot;
        request.items << item;
    }
    request.mode = DeleteMode::current();
    request.recordTitle = cleanTitle(appName());
    request.retryAsAdministrator = false;
    request.returnPermissionFailures = false;
    QPointer<ChatModel> self(this);
    return DeletionEngine::run(request).result().then(qApp, ifAlive(this, [self](const RemoveResult &result) {
                                                          if (!self)
                                                              return;
                                                          emit self->feedback(Feedback::cleanup(result));
                                                          const QSet<QString> removed(result.removed.begin(),
                                                                                      result.removed.end());
                                                          QList<ChatFile> kept;
                                                          // m_files is read when the deletion ends, not when
                                                          // it began: if another scan has filled it since,
                                                          // only paths reported as removed drop out. Files
                                                          // that could not be removed stay listed, and no new
                                                          // scan is needed.
                                                          for (const ChatFile &file : std::as_const(self->m_files)) {
                                                              if (!removed.contains(file.url))
                                                                  kept << file;
                                                          }
                                                          self->setFiles(kept);
                                                      }));
}

QFuture<void> ChatModel::refreshPresentAppsFuture()
{
    // Read on the calling thread and handed to the worker as a copy.
    const QList<ChatApp> all = ChatCleaner::homeApps();
    // Presence and the applications' places are looked up on the worker.
    using Found = std::pair<QList<ChatApp>, QHash<QString, QString>>;
    QFuture<Found> lookup = QtConcurrent::run([all] {
        Found found;
        for (const ChatApp &app : all) {
            if (ChatCleaner::isPresent(app)) {
                found.first << app;
                found.second.insert(app.id, InstalledAppIndex::applicationPath(app.id));
            }
        }
        return found;
    });
    return lookup.then(qApp, ifAlive(this, [this](const Found &found) {
                           // Both are compared, since an application can move to another place
                           // while the set of present ones stays the same.
                           if (found.first == m_presentApps && found.second == m_appPaths)
                               return;
                           m_presentApps = found.first;
                           m_appPaths = found.second;
                           emit presentAppsChanged();
                       }));
}

void ChatModel::refreshPresentApps()
{
    // Dropping the future does not cancel the lookup; its continuation still updates the list.
    refreshPresentAppsFuture();
}

bool ChatModel::hostApps() const
{
    return platform::HostPlaces::forHome(FS::home()).isXdg();
}

QVariantList ChatModel::presentAppsVariant() const
{
    QVariantList list;
    for (const ChatApp &app : m_presentApps) {
        // Names follow the language of the moment, as the table does.
        const std::optional<ChatApp> now = ChatCleaner::app(app.id);
        list << QVariantMap{{QStringLiteral("id"), app.id},
                            {QStringLiteral("name"), now ? now->name : app.name},
                            {QStringLiteral("appPath"), m_appPaths.value(app.id)}};
    }
    return list;
}

QVariantList ChatModel::kindsVariant() const
{
    QVariantList list;
    // A kind without files gets its entry too, with a count of zero.
    for (FileType type : ChatCleaner::allFileTypes) {
        const int count = countOfType(type);
        const QString size = formatBytes(sizeOfType(type));
        list << QVariantMap{
            {QStringLiteral("raw"), ChatCleaner::rawValue(type)},
            {QStringLiteral("title"), ChatCleaner::title(type)},
            {QStringLiteral("symbol"), ChatCleaner::symbol(type)},
            {QStringLiteral("checked"), m_types.contains(type)},
            {QStringLiteral("summary"),
             Lang::pick(QStringLiteral("%1 个 · %2"), QStringLiteral("%1 · %2")).arg(count).arg(size)},
            {QStringLiteral("note"), type == FileType::file
                                         ? Lang::pick("课件、论文、合同多在这里，默认不勾",
                                                      "Often coursework and contracts — unchecked by default")
                                         : QString()},
        };
    }
    return list;
}

QVariantList ChatModel::rowsVariant() const
{
    QVariantList list;
    const QList<ChatFile> &files = m_filtered;
    for (qsizetype i = 0; i < files.size() && i < shownRows; ++i) {
        const ChatFile &file = files.at(i);
        // A date no later than distantPast() is left blank rather than shown as a day.
        list << QVariantMap{
            {QStringLiteral("id"), file.id.toString(QUuid::WithoutBraces)},
            {QStringLiteral("url"), file.url},
            {QStringLiteral("name"), oneLineName(FS::lastComponent(file.url))},
            {QStringLiteral("date"), file.date > ChatCleaner::distantPast() ? shortDate(file.date) : QString()},
            {QStringLiteral("size"), formatBytes(file.size)},
            {QStringLiteral("symbol"), ChatCleaner::symbol(file.type)},
        };
    }
    return list;
}

QString ChatModel::moreText() const
{
    const int more = moreCount();
    if (more < 1)
        return {};
    return Lang::pick(QStringLiteral("还有 %1 个较小的文件，清理时会一起处理"),
                      QStringLiteral("%1 more smaller files will be cleaned too"))
        .arg(more);
}

QString ChatModel::actionInfo() const
{
    // The total covers the whole filtered list, not just the rows shown.
    const QList<ChatFile> &files = m_filtered;
    const QString bytes = formatBytes(totalItemSize(files));
    return Lang::counted(files.size(), "将清理 %1 个文件 · %2", "%1 file · %2", "%1 files · %2").arg(bytes);
}

QVariantMap ChatModel::emptyState() const
{
    // The cases go from the broadest cause to the narrowest: no kind ticked, no file of the ticked
    // kinds, and last only files that are too recent. That last wording holds only while the
    // filtered list is empty, which is up to the caller. showAll is set there alone, as the age is
    // then all that keeps the files out.
    if (m_types.isEmpty())
        return {{QStringLiteral("title"), Lang::pick("还没有选择要清理的类型", "Pick at least one type above")},
                {QStringLiteral("detail"), QString()},
                {QStringLiteral("showAll"), false}};
    QList<ChatFile> chosen;
    for (const ChatFile &file : m_files) {
        if (m_types.contains(file.type))
            chosen << file;
    }
    if (chosen.isEmpty())
        return {{QStringLiteral("title"), Lang::pick("所选类型里没有文件", "Nothing in the selected types")},
                {QStringLiteral("detail"), QString()},
                {QStringLiteral("showAll"), false}};
    // `chosen` has at least one file here, so first() is valid. The list is not taken to be in
    // date order, hence the search.
    QDateTime oldest = chosen.first().date;
    for (const ChatFile &file : std::as_const(chosen))
        oldest = std::min(oldest, file.date);
    const QString bytes = formatBytes(totalItemSize(chosen));
    const bool one = chosen.size() == 1;
    // Each pattern gets its values in a single arg() call, which fills all places in one pass, so
    // a percent sign inside a value is not taken for a place. The Chinese text also names the
    // application and adds the age in words.
    const QString detail =
        Lang::isEnglish()
            ? (one ? QStringLiteral("This file is recent — it is from %1. 1 file, %2.").arg(longDate(oldest), bytes)
                   : QStringLiteral("These files are all recent — the oldest is from %1. %2 files, %3.")
                         .arg(longDate(oldest), QString::number(chosen.size()), bytes))
            : appName()
                  + (one ? QStringLiteral("里的这个文件比较新，是 %1（%2）的。共 1 个、%3。")
                               .arg(longDate(oldest), relativeZh(oldest, Clock::shared().now()), bytes)
                         : QStringLiteral("里的这些文件都比较新，最早一个是 %1（%2）。共 %3 个、%4。")
                               .arg(longDate(oldest), relativeZh(oldest, Clock::shared().now()),
                                    QString::number(chosen.size()), bytes));
    return {{QStringLiteral("title"), Lang::counted(m_olderThanMonths, "没有早于 %1 个月的文件",
                                                    "Nothing older than %1 month", "Nothing older than %1 months")},
            {QStringLiteral("detail"), detail},
            {QStringLiteral("showAll"), true}};
}

#include "moc_ChatModel.cpp"
