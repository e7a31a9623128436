/*
 * Runs file batches in two steps: a worker generates a preview into a temporary folder, then
 * another task copies it into a folder the user picked. Inputs and options are GUI-thread state,
 * and changing them discards the preview made from them. generate() and exportPreview() hand
 * captured copies to the one-thread pool through runCaught() and get a WorkOutcome back through a
 * QFutureWatcher. generationDone() and exportDone() then store the result, set the notice and
 * clear busy. Only a generation has a cancel flag; an export first waits for the folder chooser,
 * with busy already set.
 */
#include "tools/FileWorkbench.h"

#include "foundation/FileShelfLink.h"

#include "foundation/FS.h"
#include "foundation/Format.h"
#include "foundation/Lang.h"
#include "platform/desktop/FileViewer.h"
#include "platform/files/FileOps.h"
#include "platform/files/PrivateTemp.h"
#include "platform/system/HostPlaces.h"
#include "tools/WorkbenchSteps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <sys/stat.h>

namespace {

// What a worker hands back to the model.
struct WorkOutcome
{
    // Set by a generation. It stays empty when the work threw, because the assignment follows
    // buildPreview()'s return.
    std::optional<WorkbenchPreview> preview;
    QList<QUrl> exported;
    // Empty means no failure, which exportDone() reads as success.
    QString failure;
    bool cancelled = false;
};

// Turns what the work throws into fields of the outcome while still on the worker. An exception
// that left the task would be thrown again by watcher->result() on the GUI thread.
template<class Work>
WorkOutcome runCaught(Work &&work)
{
    WorkOutcome outcome;
    try {
        work(outcome);
    } catch (const WorkbenchFailure &failure) {
        outcome.failure = failure.message();
    } catch (const WorkbenchCancelled &) {
        outcome.cancelled = true;
    } catch (const std::exception &error) {
        outcome.failure = QString::fromLocal8Bit(error.what());
    }
    return outcome;
}

// Deletes a folder of ours off the GUI thread; links inside are removed,
// never followed.
void removeInBackground(const QString &path)
{
    // The global pool, so that a deletion does not queue behind a batch in the workbench's
    // one-thread pool.
    QThreadPool::globalInstance()->start([path] { platform::removeItem(path); });
}

} // namespace

FileWorkbench::FileWorkbench(QObject *parent)
    : QObject(parent)
{
    m_pool.setMaxThreadCount(1);
    // The default chooser only keeps the callback and asks the view by signal;
    // exportFolderChosen() runs it later. There is room for one pending callback, and the busy
    // check in exportPreview() keeps a second request from replacing it.
    m_chooseFolder = [this](std::function<void(const QUrl &)> done) {
        m_pendingFolder = std::move(done);
        emit exportFolderRequested(QUrl::fromLocalFile(FS::home()));
    };
    connect(&FileShelfLink::shared(), &FileShelfLink::countChanged, this, &FileWorkbench::shelfCountChanged);
}

FileWorkbench::~FileWorkbench()
{
    if (m_worker)
        m_worker->store(true);
}

FileWorkbench &FileWorkbench::shared()
{
    // Never deleted, so the destructor does not run during static destruction, when the
    // application object may be gone.
    static FileWorkbench *workbench = new FileWorkbench(nullptr);
    return *workbench;
}

FileWorkbench *FileWorkbench::create(QQmlEngine *, QJSEngine *)
{
    FileWorkbench *workbench = &shared();
    // A QML engine otherwise owns the singleton it is given and would delete this shared object
    // when the engine goes.
    QJSEngine::setObjectOwnership(workbench, QJSEngine::CppOwnership);
    return workbench;
}

void FileWorkbench::setBusy(bool value)
{
    if (m_busy == value)
        return;
    m_busy = value;
    emit busyChanged();
}

// A non-null flag is what canCancel() reports, and that property notifies through busyChanged,
// hence the signal although busy itself may not change.
void FileWorkbench::setWorker(std::shared_ptr<std::atomic_bool> worker)
{
    m_worker = std::move(worker);
    emit busyChanged();
}

void FileWorkbench::setNotice(const QString &value)
{
    if (m_notice == value)
        return;
    m_notice = value;
    emit noticeChanged();
}

void FileWorkbench::addInputs(const QList<QUrl> &urls)
{
    if (m_busy)
        return;
    // Comes before the loop because it also clears the notice, which would wipe the one set for
    // rejects below.
    discardPreview();
    QSet<QString> present;
    for (const QUrl &input : m_inputs)
        present.insert(input.toLocalFile());
    int rejects = 0;
    bool added = false;
    for (const QUrl &url : urls) {
        struct stat st;
        const QString path = url.isLocalFile() ? QDir::cleanPath(url.toLocalFile()) : QString();
        // lstat() looks at a link itself, so a link whose target is gone is still accepted. The
        // limit is tested for each item: with 49 inputs and three new files, one is added and two
        // count as rejects.
        if (path.isEmpty() || m_inputs.size() >= kMaxInputs || lstat(QFile::encodeName(path).constData(), &st) != 0) {
            ++rejects;
            continue;
        }
        // A duplicate is skipped without counting as a reject, but only below the limit; in a full
        // list the check above has already counted it.
        if (present.contains(path))
            continue;
        present.insert(path);
        m_inputs.append(QUrl::fromLocalFile(path));
        added = true;
    }
    if (added)
        emit inputsChanged();
    if (rejects > 0)
        setNotice(Lang::pick("部分文件不可用或超过50项，请分批添加",
                             "Some items are unavailable or exceed the 50-item limit"));
}

// Moves an input one place up (-1) or down (1); other offsets and moves past either end do
// nothing. The preview is dropped because it was made for the old order.
void FileWorkbench::moveInput(int index, int offset)
{
    const int other = index + offset;
    if (m_busy || (offset != -1 && offset != 1) || index < 0 || index >= m_inputs.size() || other < 0
        || other >= m_inputs.size())
        return;
    discardPreview();
    m_inputs.swapItemsAt(index, other);
    emit inputsChanged();
}

void FileWorkbench::removeInput(const QUrl &url)
{
    if (m_busy)
        return;
    discardPreview();
    // Matches by URL equality, so the caller passes the URL as inputs() lists it.
    if (m_inputs.removeAll(url) > 0)
        emit inputsChanged();
}

void FileWorkbench::clearInputs()
{
    if (m_busy)
        return;
    discardPreview();
    if (m_inputs.isEmpty())
        return;
    m_inputs.clear();
    emit inputsChanged();
}

void FileWorkbench::setOptions(const WorkbenchOptions &options)
{
    // Equal options return early, so writing a value again keeps the preview.
    if (m_options == options)
        return;
    m_options = options;
    emit optionsChanged();
    discardPreview();
}

void FileWorkbench::setOption(const QString &field, const QVariant &value)
{
    // Edits a copy and hands it over whole, so setOptions() can compare it with the current
    // options. An unknown field or operation name leaves them untouched.
    WorkbenchOptions next = m_options;
    if (field == QLatin1String("operation")) {
        const std::optional<WorkbenchOperation> operation = workbenchOperation(value.toString());
        if (!operation)
            return;
        next.operation = *operation;
    } else if (field == QLatin1String("format"))
        next.format = value.toString();
    else if (field == QLatin1String("quality"))
        next.quality = value.toDouble();
    else if (field == QLatin1String("maxEdge"))
        next.maxEdge = value.toInt();
    else if (field == QLatin1String("pages"))
        next.pages = value.toString();
    else if (field == QLatin1String("eachPage"))
        next.eachPage = value.toBool();
    else if (field == QLatin1String("prefix"))
        next.prefix = value.toString();
    else if (field == QLatin1String("start"))
        next.start = value.toInt();
    else
        return;
    setOptions(next);
}

QVariantList FileWorkbench::outputList() const
{
    QVariantList list;
    if (!m_preview)
        return list;
    for (const WorkbenchOutput &output : m_preview->outputs) {
        list << QVariantMap{
            // Shown on one line each: a line break an input's name held reads "⏎".
            {QStringLiteral("name"), oneLineName(WorkbenchSteps::fileName(output.url))},
            {QStringLiteral("url"), output.url},
            {QStringLiteral("path"), output.url.toLocalFile()},
            {QStringLiteral("detail"), oneLineName(output.detail)},
            {QStringLiteral("bytes"), output.bytes},
        };
    }
    return list;
}

QList<QUrl> FileWorkbench::outputUrls() const
{
    QList<QUrl> urls;
    if (m_preview) {
        for (const WorkbenchOutput &output : m_preview->outputs)
            urls << output.url;
    }
    return urls;
}

qint64 FileWorkbench::outputBytes() const
{
    qint64 total = 0;
    if (m_preview) {
        for (const WorkbenchOutput &output : m_preview->outputs)
            total += output.bytes;
    }
    return total;
}

// Callers that have a notice of their own set it after this, since the last step clears it.
// Clearing m_exported only forgets the list; the exported files stay where they are.
void FileWorkbench::discardPreview()
{
    if (m_preview) {
        // The path is taken before the reset below, and the worker gets its own copy.
        removeInBackground(m_preview->directory.toLocalFile());
        m_preview.reset();
        emit previewChanged();
    }
    if (!m_exported.isEmpty()) {
        m_exported.clear();
        emit exportedChanged();
    }
    setNotice({});
}

// Throws on failure, so it is called inside runCaught(), where the error ends up as the notice.
QString FileWorkbench::temporaryRoot()
{
    platform::FileError error;
    const QString root = platform::privateTemporaryRoot(error);
    if (!error.ok())
        throw WorkbenchSteps::systemFailure(error.code);
    return root;
}

void FileWorkbench::generate()
{
    if (m_busy)
        return;
    discardPreview();
    setBusy(true);
    // Shared by the model and the task: cancel() sets it from the GUI thread, and the task's copy
    // keeps it alive after the model lets go.
    auto flag = std::make_shared<std::atomic_bool>(false);
    setWorker(flag);
    const QList<QUrl> inputs = m_inputs;
    const WorkbenchOptions options = m_options;
    auto *watcher = new QFutureWatcher<WorkOutcome>(this);
    // Connected before setFuture() so that a task that finishes at once is not missed.
    connect(watcher, &QFutureWatcher<WorkOutcome>::finished, this, [this, watcher] {
        const WorkOutcome outcome = watcher->result();
        watcher->deleteLater();
        generationDone(outcome.preview, outcome.failure, outcome.cancelled);
    });
    watcher->setFuture(QtConcurrent::run(&m_pool, [inputs, options, flag] {
        return runCaught([&](WorkOutcome &outcome) {
            WorkbenchCancel cancel = flag;
            outcome.preview = buildPreview(inputs, options, temporaryRoot(), cancel);
        });
    }));
}

void FileWorkbench::generationDone(const std::optional<WorkbenchPreview> &preview, const QString &failure,
                                   bool cancelled)
{
    // A preview is tested first: a cancel that came after the build had finished still shows the
    // result.
    if (preview) {
        m_preview = preview;
        emit previewChanged();
        setNotice(
            Lang::pick("预览已生成，确认后选择导出位置", "Preview ready; choose where to export after reviewing"));
    } else if (cancelled)
        setNotice(Lang::pick("已取消，原文件保留", "Cancelled; originals kept"));
    else
        setNotice(failure);
    setWorker({});
    setBusy(false);
}

void FileWorkbench::cancel()
{
    if (m_worker)
        m_worker->store(true);
}

void FileWorkbench::exportPreview()
{
    if (m_busy || !m_preview)
        return;
    // Set before the chooser opens, so no other batch starts while the user decides. It stays set
    // until the chooser answers, which it must do on cancelling too, with an empty URL.
    setBusy(true);
    m_chooseFolder([this](const QUrl &folder) {
        // The preview can be discarded while the chooser is open, so it is checked again before it
        // is copied for the worker.
        if (folder.isEmpty() || !m_preview) {
            setBusy(false);
            return;
        }
        const WorkbenchPreview preview = *m_preview;
        auto *watcher = new QFutureWatcher<WorkOutcome>(this);
        connect(watcher, &QFutureWatcher<WorkOutcome>::finished, this, [this, watcher] {
            const WorkOutcome outcome = watcher->result();
            watcher->deleteLater();
            exportDone(outcome.exported, outcome.failure);
        });
        watcher->setFuture(QtConcurrent::run(&m_pool, [preview, folder] {
            return runCaught([&](WorkOutcome &outcome) { outcome.exported = exportTo(preview, folder); });
        }));
    });
}

void FileWorkbench::showExported() const
{
    QStringList paths;
    for (const QUrl &url : m_exported)
        paths << url.toLocalFile();
    platform::revealInFileManager(paths);
}

int FileWorkbench::shelfCount() const
{
    return FileShelfLink::shared().count();
}

void FileWorkbench::addFromShelf()
{
    const QList<QUrl> urls = FileShelfLink::shared().urls();
    // An empty shelf must not reach addInputs(), which would discard the preview with nothing to
    // add.
    if (!urls.isEmpty())
        addInputs(urls);
}

void FileWorkbench::sendExportedToShelf()
{
    if (m_exported.isEmpty() || !FileShelfLink::shared().add(m_exported))
        return;
    setNotice(
        Lang::pick(QStringLiteral("已发送到文件架；最多暂存50项，完整结果可在导出目录查看"),
                   QStringLiteral("Sent to File Shelf (up to 50 items); all results remain in the export folder")));
}

void FileWorkbench::exportFolderChosen(const QUrl &folder)
{
    // The callback is taken out and the slot cleared before the call, so a second answer finds
    // nothing and a request made during the call is not overwritten.
    auto done = std::move(m_pendingFolder);
    m_pendingFolder = nullptr;
    if (done)
        done(folder);
}

void FileWorkbench::exportDone(const QList<QUrl> &exported, const QString &failure)
{
    // On failure the preview is kept, so the export can be tried again.
    if (failure.isEmpty()) {
        m_exported = exported;
        emit exportedChanged();
        setNotice(Lang::pick("导出完成，原文件保留", "Export complete; originals kept"));
    } else
        setNotice(failure);
    setBusy(false);
}

void FileWorkbench::removeTemporaryFolders()
{
    cancel();
    if (m_preview) {
        // Deleted directly, unlike in discardPreview(), so the folder does not depend on a
        // background task that quitting might cut short.
        platform::removeItem(m_preview->directory.toLocalFile());
        m_preview.reset();
        emit previewChanged();
    }
    platform::FileError error;
    const QString root = platform::privateTemporaryRoot(error);
    if (!error.ok())
        return;
    // Hidden and System also list entries a plain listing leaves out, such as dangling links.
    const QStringList leftovers = QDir(root).entryList(
        {QStringLiteral("Vantrel-Workbench-*")}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    for (const QString &name : leftovers)
        platform::removeItem(root + u'/' + name);
}

QUrl FileWorkbench::chooseFolder()
{
    const QString documents = platform::HostPlaces::forHome(FS::home()).userFolder(platform::UserFolder::documents);
    // A configured documents folder that does not exist falls back to the home folder.
    return QUrl::fromLocalFile(QFileInfo(documents).isDir() ? documents : FS::home());
}

#include "moc_FileWorkbench.cpp"
