/*
 * Polls the clipboard's change counter and turns new content into entries kept newest first,
 * within a quota, and saved as JSON. tick() notices a change, capture() chooses files, text or
 * image, and insert() merges duplicates. Images take a detour through a one-thread queue and come
 * back on the application's thread. Edits pass through setItems(), applyLimits() and
 * scheduleSave(), whose delayed writeNow() gives the writer a snapshot. m_generation tells late
 * image results that they are no longer wanted, and m_lastChange keeps the program's own writes
 * out of the history.
 */
#include "tools/ClipboardHistory.h"

#include "foundation/AtomicFile.h"
#include "foundation/Clock.h"
#include "foundation/FS.h"
#include "foundation/IfAlive.h"
#include "foundation/Lang.h"
#include "foundation/OwnPlaces.h"
#include "foundation/PowerManager.h"
#include "foundation/StoreAside.h"
#include "platform/clipboard/Pasteboard.h"
#include "platform/session/ScreenLockWatch.h"
#include "platform/windows/FrontmostApplication.h"
#include "platform/windows/PasteTarget.h"
#include "tools/ClipboardImages.h"
#include "tools/FloatingPanelController.h"
#include "tools/ToolsSettings.h"

#include <QCoreApplication>
#include <QImage>
#include <QScopedValueRollback>
#include <QUrl>
#include <QtConcurrent>

#include <algorithm>

namespace {

const QString historyName = QStringLiteral("history.json");

// Entries with equal dates keep their relative order.
void sortNewestFirst(QList<ClipItem> &items)
{
    std::stable_sort(items.begin(), items.end(), [](const ClipItem &a, const ClipItem &b) { return a.date > b.date; });
}

ClipboardRules::Quota currentQuota()
{
    return {ClipboardHistory::limit(), ClipboardHistory::retentionDays(), ClipboardHistory::imageBudgetBytes()};
}

// The local paths of a text/uri-list: file URLs only.
QStringList filePaths(const QByteArray &uriList)
{
    QStringList paths;
    for (const QByteArray &line : uriList.split('\n')) {
        // Trimming also removes the carriage return of the CRLF line ends that text/uri-list uses;
        // lines starting with '#' are comments in that format.
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith('#'))
            continue;
        const QUrl url = QUrl::fromEncoded(trimmed);
        // Web addresses are skipped. A list made only of them gives no paths, and capture() goes
        // on to the text.
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

} // namespace

ClipboardHistory::ClipboardHistory(const QString &folder, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_writer(folder + QLatin1Char('/') + historyName)
    , m_panel(std::make_unique<FloatingPanelController>(*this))
{
    // With one thread, storing images, restoring thumbnails and removing orphans run strictly one
    // after another in the order queued. applyLimits() relies on this.
    m_imageQueue.setMaxThreadCount(1);
    m_imageQueue.setObjectName(QStringLiteral("Pemmo.Clipboard.Images"));
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    connect(&m_saveTimer, &ClockTimer::timeout, this, &ClipboardHistory::writeNow);
    connect(m_panel.get(), &FloatingPanelController::feedback, this, &ClipboardHistory::feedback);
    m_lastChange = platform::Pasteboard::shared().changeCount();
    load();
}

ClipboardHistory::~ClipboardHistory()
{
    // Image tasks finish first; flush() then brings a waiting save forward, or changes from the
    // last 400 ms would be lost.
    m_imageQueue.waitForDone();
    flush();
}

QString ClipboardHistory::defaultFolder()
{
    // The program's data folder of the home's kind: a "Library" made in a
    // Linux home would make the whole home read as a Mac's.
    return OwnPlaces::dataFolder() + QStringLiteral("/Clipboard");
}

ClipboardHistory &ClipboardHistory::shared()
{
    // Being a child of the application object, the history is destroyed with it, and the
    // destructor gets its chance to save. The first call must therefore come after the application
    // object exists.
    static ClipboardHistory *history = new ClipboardHistory(defaultFolder(), QCoreApplication::instance());
    return *history;
}

QString ClipboardHistory::imagesFolder() const
{
    return m_folder + QStringLiteral("/images");
}

bool ClipboardHistory::isEnabled()
{
    return ToolsSettings::clipboardEnabled.get();
}

void ClipboardHistory::setEnabled(bool on)
{
    ToolsSettings::clipboardEnabled.set(on);
}

bool ClipboardHistory::autoPaste()
{
    return ToolsSettings::clipboardAutoPaste.get();
}

void ClipboardHistory::setAutoPaste(bool on)
{
    ToolsSettings::clipboardAutoPaste.set(on);
}

int ClipboardHistory::limit()
{
    return ToolsSettings::clipboardLimit.get();
}

void ClipboardHistory::setLimit(int limit)
{
    ToolsSettings::clipboardLimit.set(limit);
}

ClipboardRecordingMode ClipboardHistory::recordingMode()
{
    return ToolsSettings::clipboardRecordingMode.get();
}

qint64 ClipboardHistory::imageBudgetBytes()
{
    return ClipboardRules::imageBudgetBytes(ToolsSettings::clipboardImageBudgetMB.get());
}

int ClipboardHistory::retentionDays()
{
    return ClipboardRules::retentionDays(ToolsSettings::clipboardRetentionDays.get());
}

// In seconds; start() converts to milliseconds.
double ClipboardHistory::pollInterval() const
{
    return ClipboardRules::pollInterval(recordingMode(), PowerManager::shared().level());
}

void ClipboardHistory::setItems(QList<ClipItem> items)
{
    // An unchanged list emits nothing, so applyLimits() can run often without making views
    // rebuild.
    if (items == m_items)
        return;
    m_items = std::move(items);
    emit itemsChanged();
}

void ClipboardHistory::setNotice(const std::optional<QString> &notice)
{
    if (notice == m_recordingNotice)
        return;
    m_recordingNotice = notice;
    emit recordingNoticeChanged();
}

void ClipboardHistory::load()
{
    const QString path = m_folder + QLatin1Char('/') + historyName;
    const AtomicFile::ReadResult read = AtomicFile::read(path);
    // No file yet is the normal first run: the history stays empty and nothing is set aside.
    if (read.state == AtomicFile::ReadState::Absent)
        return;
    std::optional<QList<ClipItem>> items;
    if (read.state == AtomicFile::ReadState::Read)
        items = ClipItem::decodeList(read.bytes);
    if (!items) {
        StoreAside::setAside(path);
        // The list is now empty although images may still lie in the folder. Each of them would
        // look like an orphan, and the next applyLimits() would delete the pictures that belong to
        // the file set aside.
        m_removeOrphans = false;
        return;
    }
    sortNewestFirst(*items);
    setItems(*items);
    // Pruning comes before the thumbnail loop, so entries that drop out cost no image work.
    prune();
    const QString images = imagesFolder();
    for (const ClipItem &item : std::as_const(m_items)) {
        if (!item.image)
            continue;
        QtConcurrent::run(&m_imageQueue, &ClipboardImages::restoreThumbnail, images, *item.image)
            .then(qApp, ifAlive(this, [this](bool made) {
                      if (!made)
                          return;
                      // The file name of a thumbnail does not change when it is made again, so a
                      // changed number is what tells views to look once more.
                      ++m_thumbnailsRevision;
                      emit thumbnailsRevisionChanged();
                  }));
    }
}

void ClipboardHistory::start()
{
    prune();
    // Connected once, and before the early returns below: a lock or power change has to reach this
    // object even while nothing is being recorded, since lockChanged() is what starts recording
    // again.
    if (!m_lockObserved) {
        m_lockObserved = true;
        connect(&platform::ScreenLockWatch::shared(), &platform::ScreenLockWatch::lockChanged, this,
                &ClipboardHistory::lockChanged);
        // The power policy: a new level may ask for another interval.
        connect(&PowerManager::shared(), &PowerManager::levelChanged, this, &ClipboardHistory::applyPowerPolicy);
    }
    // While polling runs, m_lastChange must stay as it is; refreshing it here would skip a copy
    // made since the last poll.
    if (m_timer.isActive())
        return;
    if (!isEnabled() || recordingMode() == ClipboardRecordingMode::paused || m_locked)
        return;
    // What is on the clipboard already is never recorded.
    m_lastChange = platform::Pasteboard::shared().changeCount();
    // Remembered so that applyPowerPolicy() can tell whether a new level really changes the
    // interval. An interval of 0.75 s starts the timer with 750 ms.
    m_timerInterval = pollInterval();
    m_timer.start(int(m_timerInterval * 1000));
    // A copy made just before switching away belongs to the program left:
    // its desktop-file id is noted while it is in front and polled with at
    // the switch.
    platform::FrontmostApplication &front = platform::FrontmostApplication::shared();
    m_frontApp = platform::PasteTarget::shared().activeApplication();
    m_activationObserver = connect(&front, &platform::FrontmostApplication::activated, this,
                                   [this] { m_frontApp = platform::PasteTarget::shared().activeApplication(); });
    m_switchObserver = connect(&front, &platform::FrontmostApplication::deactivated, this, [this] {
        // An empty id is passed as none, which lets tick() ask for the active application itself.
        tick(m_frontApp.isEmpty() ? std::nullopt : std::optional<QString>(m_frontApp));
    });
    emit recordingChanged();
}

// Ends polling and closes the panel. The observers connected by start() are cut as well; otherwise
// a program switch would still call tick(), and each restart would add another pair.
void ClipboardHistory::stop()
{
    const bool wasRecording = m_timer.isActive();
    m_timer.stop();
    disconnect(m_switchObserver);
    disconnect(m_activationObserver);
    m_switchObserver = {};
    m_activationObserver = {};
    // Images still in the queue carry the old value, so queueImage() discards their results when
    // they arrive.
    m_generation = QUuid::createUuid();
    m_panel->close();
    if (wasRecording)
        emit recordingChanged();
}

// On locking, start() gets no further than its check of m_locked. On unlocking it takes the
// current change counter as its starting point, so what was copied in between is not recorded.
void ClipboardHistory::lockChanged(bool locked)
{
    m_locked = locked;
    stop();
    start();
}

void ClipboardHistory::applyPowerPolicy()
{
    // The restart is limited to a real change of interval, because stop() also closes the panel
    // and discards queued images.
    if (m_timer.isActive() && pollInterval() != m_timerInterval) {
        stop();
        start();
    }
}

void ClipboardHistory::tick(const std::optional<QString> &app)
{
    const QDateTime now = Clock::shared().now();
    // Entries expire with time even if nothing is copied, so the check belongs to the poll. After
    // a check at 12:00:00, a tick at 12:00:59 skips it and one at 12:01:00 prunes.
    if (!m_lastRetentionCheck.isValid() || m_lastRetentionCheck.secsTo(now) >= 60)
        prune();
    // Reading another program's clipboard waits for its answer; a poll that
    // comes meanwhile leaves the reading to the one under way.
    if (m_reading)
        return;
    platform::Pasteboard &pasteboard = platform::Pasteboard::shared();
    const qint64 change = pasteboard.changeCount();
    if (change == m_lastChange)
        return;
    // Noted before reading, so content that capture() turns down is not tried again at every poll.
    m_lastChange = change;
    // Resets the flag on leaving the function, whichever way capture() returns.
    const QScopedValueRollback reading(m_reading, true);
    std::optional<QString> attributed = app;
    // An id passed in wins: at a program switch the active application may already be the new one,
    // while the copy came from the one left.
    if (!attributed) {
        const QString front = platform::PasteTarget::shared().activeApplication();
        if (!front.isEmpty())
            attributed = front;
    }
    capture(attributed);
}

// Makes at most one entry from a copy that may offer several forms at once: file paths win over
// text, and text over an image. The excluded programs and the private mark are checked before any
// of these contents is read.
void ClipboardHistory::capture(const std::optional<QString> &app)
{
    platform::Pasteboard &pasteboard = platform::Pasteboard::shared();
    const QStringList types = pasteboard.types();
    if (app && ClipboardRules::isExcludedApp(*app))
        return;
    const QByteArray hint = types.contains(ClipboardRules::passwordHintType)
                                ? pasteboard.data(ClipboardRules::passwordHintType)
                                : QByteArray();
    if (ClipboardRules::isMarkedPrivate(types, hint))
        return;

    std::optional<ClipItem> entry;
    const QStringList paths = types.contains(platform::Pasteboard::fileList)
                                  ? filePaths(pasteboard.data(platform::Pasteboard::fileList))
                                  : QStringList();
    if (!paths.isEmpty()) {
        entry = ClipItem{};
        entry->kind = ClipItem::Kind::files;
        entry->text = paths.join(QLatin1Char('\n'));
    } else {
        const QByteArray bytes = types.contains(platform::Pasteboard::plainText)
                                     ? pasteboard.data(platform::Pasteboard::plainText)
                                     : QByteArray();
        const QString text = QString::fromUtf8(bytes);
        // Text of white space only counts as no text and lets an image through. Other text is
        // stored untrimmed.
        if (!text.trimmed().isEmpty()) {
            // Measured after decoding, since that is what would be stored: an invalid byte becomes
            // a replacement character of three bytes. A text of exactly the limit is already
            // refused.
            if (text.toUtf8().size() >= ClipboardRules::textByteLimit)
                return;
            entry = ClipItem{};
            entry->kind = ClipItem::Kind::text;
            entry->text = text;
        } else {
            QByteArray image;
            if (types.contains(platform::Pasteboard::png))
                image = pasteboard.data(platform::Pasteboard::png);
            // TIFF is asked for only when PNG is missing or came back empty.
            if (image.isEmpty() && types.contains(platform::Pasteboard::tiff))
                image = pasteboard.data(platform::Pasteboard::tiff);
            if (!image.isEmpty()) {
                // With two images under way a third is refused, which bounds the raw image data
                // held in memory by the queue.
                if (image.size() >= ClipboardRules::imageByteLimit || m_pendingImages >= 2) {
                    setNotice(Lang::pick(QString::fromUtf8("图片过大或处理队列已满，本次图片未记录。"),
                                         QStringLiteral("Image too large or queue full; image not recorded.")));
                    return;
                }
                queueImage(image, app);
                return;
            }
        }
    }
    // Reads are never refused here, so nothing counts as blocked.
    m_blocked = false;
    if (!entry)
        return;
    entry->digest = ClipItem::digestOf(entry->text->toUtf8());
    entry->app = app;
    entry->date = Clock::shared().now();
    insert(*entry);
}

// Stores the image on the queue's thread and finishes on the application's thread, where
// m_pendingImages and m_items can be changed without a lock.
void ClipboardHistory::queueImage(const QByteArray &data, const std::optional<QString> &app)
{
    // Generation and date are taken at the time of the copy. An image copied at 10:00:00 and
    // stored by 10:00:03 is dated 10:00:00 and sorts before a text copied at 10:00:02 in time, so
    // below it in the list.
    const QUuid generation = m_generation;
    const QDateTime date = Clock::shared().now();
    ++m_pendingImages;
    QtConcurrent::run(&m_imageQueue, &ClipboardImages::storeImage, data, imagesFolder())
        .then(qApp, ifAlive(this, [this, generation, date, app](const std::optional<ClipboardImages::Stored> &stored) {
                  // Lowered before any return and before insert(), because applyLimits() removes
                  // orphans only when the count is 0.
                  --m_pendingImages;
                  if (generation != m_generation) {
                      // The file is on disk but gets no entry; applyLimits() has it removed as an
                      // orphan once no other image is pending.
                      applyLimits();
                      return;
                  }
                  if (!stored) {
                      setNotice(
                          Lang::pick(QString::fromUtf8("图片超过 1600 万像素或无法读取，未记录。"),
                                     QStringLiteral("Image exceeds 16 megapixels or cannot be read; not recorded.")));
                      return;
                  }
                  ClipItem item;
                  item.kind = ClipItem::Kind::image;
                  item.image = stored->name;
                  item.digest = stored->digest;
                  item.app = app;
                  item.date = date;
                  item.imageBytes = stored->bytes;
                  insert(item);
              }));
}

// Adds an entry, or replaces the one with the same digest, so that a repeated copy moves up
// instead of appearing twice.
void ClipboardHistory::insert(ClipItem item)
{
    QList<ClipItem> items = m_items;
    const auto same =
        std::find_if(items.begin(), items.end(), [&item](const ClipItem &old) { return old.digest == item.digest; });
    if (same != items.end()) {
        // A late image must not push back an entry used since: copied at 10:00:00 and stored at
        // 10:00:03, it gives way to the same entry pasted at 10:00:02.
        if (same->date > item.date)
            return;
        // The pin and the identity carry over, so to the user it stays the same entry.
        item.pinned = same->pinned;
        item.id = same->id;
        items.erase(same);
    }
    items.append(item);
    sortNewestFirst(items);
    setItems(std::move(items));
    setNotice(std::nullopt);
    applyLimits();
    scheduleSave();
}

// Drops entries beyond the quota, then queues the removal of image files that no remaining entry
// names. Saving is left to the caller.
void ClipboardHistory::applyLimits()
{
    setItems(ClipboardRules::pruneExpired(m_items, Clock::shared().now(), currentQuota()));
    // A pending image may already have its file but no entry yet, and would be deleted as an
    // orphan. An image queued after this point is stored after the removal, as both share the one
    // thread.
    if (m_pendingImages != 0 || !m_removeOrphans)
        return;
    QSet<QString> names;
    for (const ClipItem &item : std::as_const(m_items)) {
        if (item.image)
            names.insert(*item.image);
    }
    (void)QtConcurrent::run(&m_imageQueue, &ClipboardImages::removeOrphans, imagesFolder(), names);
}

void ClipboardHistory::prune()
{
    m_lastRetentionCheck = Clock::shared().now();
    const QList<ClipItem> before = m_items;
    applyLimits();
    // Saves only when something dropped out, since this runs about once a minute while polling.
    if (m_items != before)
        scheduleSave();
}

// Changes within 400 ms share one write, because writeNow() takes the list as it stands when it is
// called.
void ClipboardHistory::scheduleSave()
{
    m_saveTimer.start(400);
}

void ClipboardHistory::writeNow()
{
    // Needed when flush() calls this early; the timer would otherwise fire later and write the
    // same list again.
    m_saveTimer.stop();
    const QString folder = m_folder;
    // Folder and list are captured by value, so encoding does not touch this object or later
    // changes to m_items.
    m_writer.schedule([folder, items = m_items] {
        ClipboardImages::makePrivateFolder(folder);
        return ClipItem::encodeList(items);
    });
}

void ClipboardHistory::flush()
{
    if (m_saveTimer.isActive())
        writeNow();
    m_writer.flush();
}

// Looks for an entry equal in every field. If its date or pin has changed since the caller took
// its copy, nothing happens; remove() goes by the identity alone.
void ClipboardHistory::togglePin(const ClipItem &item)
{
    QList<ClipItem> items = m_items;
    const auto found = std::find(items.begin(), items.end(), item);
    if (found == items.end())
        return;
    found->pinned = !found->pinned;
    setItems(std::move(items));
    applyLimits();
    scheduleSave();
}

void ClipboardHistory::remove(const ClipItem &item)
{
    // An image still in the queue could otherwise bring back what was just removed. Other images
    // waiting there are discarded too.
    m_generation = QUuid::createUuid();
    QList<ClipItem> items = m_items;
    items.removeIf([&item](const ClipItem &old) { return old.id == item.id; });
    setItems(std::move(items));
    applyLimits();
    scheduleSave();
}

// The image files of dropped entries are not deleted here but by the orphan removal in
// applyLimits(). The new generation keeps queued images from appearing in the cleared list.
void ClipboardHistory::clear(bool keepPinned)
{
    m_generation = QUuid::createUuid();
    QList<ClipItem> items;
    if (keepPinned)
        std::copy_if(m_items.begin(), m_items.end(), std::back_inserter(items),
                     [](const ClipItem &i) { return i.pinned; });
    setItems(std::move(items));
    applyLimits();
    scheduleSave();
}

QString ClipboardHistory::imagePath(const ClipItem &item) const
{
    return item.image ? imagesFolder() + QLatin1Char('/') + *item.image : QString();
}

QString ClipboardHistory::thumbnailPath(const ClipItem &item) const
{
    // The thumbnail lies beside its image: "a.png" has "a.png.thumb.png".
    return item.image ? imagePath(item) + QStringLiteral(".thumb.png") : QString();
}

// Puts an entry on the clipboard, moves it to the top of the history and closes the panel.
// Automatic pasting needs both the caller's request and the user's setting.
void ClipboardHistory::paste(const ClipItem &item, bool autoPasteRequested)
{
    platform::Pasteboard &pasteboard = platform::Pasteboard::shared();
    pasteboard.clear();
    switch (item.kind) {
    case ClipItem::Kind::text:
        pasteboard.writeText(item.text.value_or(QString()));
        break;
    case ClipItem::Kind::files:
        pasteboard.writeFiles(item.paths());
        break;
    case ClipItem::Kind::image: {
        const QImage image(imagePath(item));
        if (!image.isNull())
            pasteboard.writeImage(image);
        break;
    }
    }
    // Taken after the writing, so the next tick() does not see the program's own write as a new
    // copy.
    m_lastChange = pasteboard.changeCount();
    QList<ClipItem> items = m_items;
    const auto found = std::find(items.begin(), items.end(), item);
    if (found != items.end()) {
        ClipItem moved = *found;
        items.erase(found);
        // The new date matches the new place; without it, the next sort would move the entry back
        // down.
        moved.date = Clock::shared().now();
        items.prepend(moved);
        setItems(std::move(items));
        scheduleSave();
    }
    m_panel->closeAndReactivate();
    if (autoPasteRequested && autoPaste())
        m_panel->autoPaste();
}

// Expired entries go before the panel can show them. Calling this while nothing is recorded also
// switches the setting on, though start() still declines when recording is paused or the screen is
// locked.
void ClipboardHistory::togglePanel()
{
    prune();
    if (!m_timer.isActive()) {
        setEnabled(true);
        start();
    }
    if (m_panel->isVisible())
        m_panel->close();
    else
        m_panel->show(640, 440);
}

// Finishing the workers is not enough: their results are handled as events, and handling them may
// queue more work, such as removing orphans after an insert. Each round waits for the queue and
// then delivers the results.
void ClipboardHistory::waitForImages()
{
    for (int round = 0; round < 4; ++round) {
        m_imageQueue.waitForDone();
        QCoreApplication::processEvents();
    }
}

#include "moc_ClipboardHistory.cpp"
