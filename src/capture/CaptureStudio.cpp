/*
 * Keeps the screenshot library: a list of records, one image file for each beside an index.json,
 * and the selection, marks and notices the page shows. Imports, captures and the example all pass
 * through addImage, which writes to disk first and changes memory only on success. Mark edits go
 * the other way: they change memory, announce it, then save, and a failed save raises the unsaved
 * flag. Longer operations share one busy flag, and revisionChanged tells views to read derived
 * values again.
 */
#include "capture/CaptureStudio.h"

#include "capture/CaptureImage.h"
#include "capture/CapturePins.h"
#include "foundation/CoreSettings.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FS.h"
#include "foundation/Lang.h"
#include "foundation/OwnPlaces.h"
#include "foundation/UserTrash.h"
#include "platform/capture/RegionCapture.h"
#include "platform/desktop/SystemSettings.h"
#include "platform/files/FileOps.h"
#include "platform/system/HostPlaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString unreadableNotice()
{
    return Lang::pick("无法读取图片，支持64MB以内、4000万像素以内的常见图片",
                      "Unable to read image. Use a common image under 64 MB and 40 megapixels.");
}

// Makes `path` a folder of ours with rights 0700; an error text, or empty.
QString makePrivateFolder(const QString &path)
{
    // mkpath also succeeds for a folder that exists, so the rights are set again on each call, not
    // just when the folder is made.
    if (!QDir().mkpath(path))
        return Lang::pick("无法创建文件夹", "The folder could not be created");
    ::chmod(QFile::encodeName(path).constData(), 0700);
    return {};
}

} // namespace

CaptureStudio::CaptureStudio(const QString &directory, platform::RegionCapture *capture,
                             const platform::SaveFilePanel *savePanel, QObject *parent)
    : QObject(parent)
    , m_directory(directory)
    , m_capture(capture)
    , m_savePanel(savePanel)
    , m_pins(std::make_unique<CapturePins>(*this))
{
    // Loading comes last, once the directory is set; it assigns the fields directly, as nobody can
    // be connected to the signals yet.
    loadRecords();
    // The tool list carries titles as text, so a change of language has to make views read it
    // again.
    CoreSettings::language.onChanged(this, [this] { emit toolsChanged(); });
}

CaptureStudio::~CaptureStudio() = default;

QString CaptureStudio::defaultDirectory()
{
    // On a Linux home the program's data lives under the XDG data folder:
    // a "Library" made there would make the home read as a Mac's.
    return OwnPlaces::dataFolder() + QStringLiteral("/Captures");
}

CaptureStudio &CaptureStudio::shared()
{
    // Made on first use and never deleted, so it is not torn down among other statics at exit.
    static CaptureStudio *studio = new CaptureStudio(defaultDirectory());
    return *studio;
}

QString CaptureStudio::writeFile(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes beside the target and renames on commit, so a failure part way leaves the
    // previous file whole. An empty return means success.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}

QString CaptureStudio::temporaryFolder()
{
    // The shared temporary folder is readable by every account here: our
    // captures go to a folder only this user can open.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString folder;
    struct stat st
    {};
    // The runtime folder is used only if it exists, is a folder and belongs to the effective user;
    // otherwise the program's cache folder serves.
    if (!runtime.isEmpty() && ::stat(QFile::encodeName(runtime).constData(), &st) == 0 && S_ISDIR(st.st_mode)
        && st.st_uid == ::geteuid())
        folder = runtime + QStringLiteral("/vesk-capture");
    else
        folder = OwnPlaces::cacheFolder() + QStringLiteral("/Capture");
    QDir().mkpath(folder);
    const QByteArray native = QFile::encodeName(folder);
    // lstat does not follow links, so a symbolic link under this name is refused, as is a folder
    // of another user. Callers take the empty result as having no place to write.
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return {};
    // The mask takes in the special bits too, so anything but plain 0700, such as 0755, is reset.
    if ((st.st_mode & 07777) != 0700)
        ::chmod(native.constData(), 0700);
    return folder;
}

// MARK: - Fields

QVariantList CaptureStudio::recordList() const
{
    // The order is that of m_records, where addImage puts the newest record first.
    QVariantList list;
    for (const CaptureRecord &record : m_records)
        list.append(QVariantMap{{QStringLiteral("id"), record.idString()},
                                {QStringLiteral("title"), record.title},
                                {QStringLiteral("width"), record.width},
                                {QStringLiteral("height"), record.height}});
    return list;
}

QVariantList CaptureStudio::tools() const
{
    QVariantList list;
    for (CaptureTool tool : CaptureTools::allCases())
        list.append(QVariantMap{{QStringLiteral("name"), CaptureTools::rawValue(tool)},
                                {QStringLiteral("title"), CaptureTools::title(tool)},
                                {QStringLiteral("symbol"), CaptureTools::symbol(tool)}});
    return list;
}

void CaptureStudio::setSelectedID(const std::optional<QUuid> &id)
{
    if (m_selectedID == id)
        return;
    m_selectedID = id;
    // The mark count, the image and the redo state are worked out from the selection, so
    // revisionChanged follows although m_revision itself stays as it is.
    emit selectedIDChanged();
    emit revisionChanged();
}

QString CaptureStudio::selectedIDString() const
{
    return m_selectedID ? m_selectedID->toString(QUuid::WithoutBraces).toUpper() : QString();
}

void CaptureStudio::setSelectedIDString(const QString &id)
{
    const QUuid uuid = QUuid::fromString(id);
    // Text that is not a UUID parses to a null one and clears the selection.
    setSelectedID(uuid.isNull() ? std::nullopt : std::optional<QUuid>(uuid));
}

void CaptureStudio::setTool(CaptureTool tool)
{
    if (m_tool == tool)
        return;
    m_tool = tool;
    emit toolChanged();
}

void CaptureStudio::setToolName(const QString &name)
{
    // An unknown name leaves the current tool in place.
    if (const std::optional<CaptureTool> tool = CaptureTools::fromRawValue(name))
        setTool(*tool);
}

void CaptureStudio::setColor(const QString &color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
}

void CaptureStudio::setRecognizedText(const QString &text)
{
    if (m_recognizedText == text)
        return;
    m_recognizedText = text;
    emit recognizedTextChanged();
}

void CaptureStudio::setShowsText(bool shows)
{
    if (m_showsText == shows)
        return;
    m_showsText = shows;
    emit showsTextChanged();
}

void CaptureStudio::setNotice(const std::optional<QString> &notice)
{
    if (m_notice == notice)
        return;
    m_notice = notice;
    emit noticeChanged();
}

void CaptureStudio::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void CaptureStudio::setCapturing(bool capturing)
{
    if (m_capturing == capturing)
        return;
    m_capturing = capturing;
    emit capturingChanged();
}

void CaptureStudio::setHasUnsavedChanges(bool value)
{
    if (m_hasUnsavedChanges == value)
        return;
    m_hasUnsavedChanges = value;
    emit hasUnsavedChangesChanged();
}

void CaptureStudio::setRecords(QList<CaptureRecord> records)
{
    // There is no comparison here, unlike in the other setters: each call signals.
    m_records = std::move(records);
    emit recordsChanged();
}

void CaptureStudio::bumpRevision()
{
    ++m_revision;
    emit revisionChanged();
}

int CaptureStudio::pinCount() const
{
    return m_pins->count();
}

int CaptureStudio::selectedIndex() const
{
    if (!m_selectedID)
        return -1;
    // The selection is kept as an ID, so its place is searched for each time and stays right when
    // records are added in front. -1 also covers an ID that is no longer in the list.
    for (int i = 0; i < m_records.size(); ++i)
        if (m_records.at(i).id == *m_selectedID)
            return i;
    return -1;
}

int CaptureStudio::markCount() const
{
    const int index = selectedIndex();
    return index < 0 ? 0 : int(m_records.at(index).marks.size());
}

bool CaptureStudio::hasImage()
{
    return !selectedImage().isNull();
}

bool CaptureStudio::begin()
{
    // The flag keeps two operations from overlapping. A caller that gets true owns it and must
    // release it on each way out; one that gets false must leave it alone.
    if (m_busy)
        return false;
    setBusy(true);
    return true;
}

// MARK: - Library

void CaptureStudio::loadRecords()
{
    QFile file(m_directory + QStringLiteral("/index.json"));
    if (file.open(QIODevice::ReadOnly)) {
        // A missing or undecodable index leaves the library empty without a notice, and records
        // beyond maxRecords are dropped from the end of the list.
        if (std::optional<QList<CaptureRecord>> records = CaptureRecords::decode(file.readAll()))
            m_records = records->mid(0, maxRecords);
    }
    m_selectedID = m_records.isEmpty() ? std::nullopt : std::optional<QUuid>(m_records.first().id);
}

QString CaptureStudio::writeIndex(const QList<CaptureRecord> &records) const
{
    // The folder is made before the write because QSaveFile does not create missing folders.
    if (QString error = makePrivateFolder(m_directory); !error.isEmpty())
        return error;
    return writeFile(m_directory + QStringLiteral("/index.json"), CaptureRecords::encode(records));
}

bool CaptureStudio::saveRecords()
{
    const QString error = writeIndex(m_records);
    if (!error.isEmpty()) {
        // The change stays in memory and the flag records that the disk lags behind. Since each
        // save writes the whole list, the next one that succeeds catches up with it.
        setHasUnsavedChanges(true);
        setNotice(Lang::pick("无法保存截图记录：", "Could not save screenshot history: ") + error);
        return false;
    }
    // Success is announced only after an earlier failure, so ordinary edits do not replace the
    // current notice.
    if (m_hasUnsavedChanges)
        setNotice(Lang::pick("截图记录已保存", "Screenshot history saved"));
    setHasUnsavedChanges(false);
    return true;
}

QString CaptureStudio::imagePath(const CaptureRecord &record) const
{
    // The name ends in .png even when JPEG or HEIC bytes were kept; decoding goes by content, so
    // the ending does not matter.
    return m_directory + QLatin1Char('/') + record.idString() + QStringLiteral(".png");
}

std::optional<CaptureRecord> CaptureStudio::selectedRecord() const
{
    const int index = selectedIndex();
    return index < 0 ? std::nullopt : std::optional<CaptureRecord>(m_records.at(index));
}

QImage CaptureStudio::image(const CaptureRecord &record)
{
    // Holds the last decoded image only, which spares a decode for each look at the selected
    // record. Failures are not stored, so the file is tried again next time.
    if (m_cachedID == record.id)
        return m_cachedImage;
    QImage decoded = CaptureImage::decode(imagePath(record));
    if (decoded.isNull())
        return {};
    m_cachedID = record.id;
    m_cachedImage = decoded;
    return decoded;
}

QImage CaptureStudio::selectedImage()
{
    const std::optional<CaptureRecord> record = selectedRecord();
    return record ? image(*record) : QImage();
}

QImage CaptureStudio::thumbnail(const QString &id) const
{
    for (const CaptureRecord &record : m_records) {
        if (record.idString() != id)
            continue;
        if (const auto made = m_thumbnails.constFind(record.id); made != m_thumbnails.cend())
            return *made;
        const QImage image = CaptureImage::thumbnail(imagePath(record));
        // A null thumbnail is not stored either, so a file that could not be read gets another try
        // at the next request.
        if (!image.isNull())
            m_thumbnails.insert(record.id, image);
        return image;
    }
    return {};
}

void CaptureStudio::dropCache()
{
    m_cachedID.reset();
    m_cachedImage = QImage();
    // The next look reads the file again, which may be gone by now.
    emit revisionChanged();
}

QUrl CaptureStudio::importFolder()
{
    const QString pictures = platform::HostPlaces::forHome(FS::home()).userFolder(platform::UserFolder::pictures);
    // Falls back to the home folder when there is no pictures folder on disk.
    return QUrl::fromLocalFile(QFileInfo(pictures).isDir() ? pictures : FS::home());
}

bool CaptureStudio::importUrl(const QUrl &url)
{
    // A URL that is not local turns into an empty path, which readImportImage rejects, so the user
    // gets the usual notice.
    return importImage(url.isLocalFile() ? url.toLocalFile() : QString());
}

bool CaptureStudio::importImage(const QString &path)
{
    // Only the last suffix is dropped: "plan.v2.png" is titled "plan.v2".
    return addImage(path, QFileInfo(path).completeBaseName(),
                    Lang::pick("已加入截图工作台，原文件保留", "Added to Capture Studio; original kept"));
}

bool CaptureStudio::addImage(const QString &path, const QString &title, const QString &added, const QDateTime &date)
{
    // The limit is checked before the file is read, and nothing is evicted to make room.
    if (m_records.size() >= maxRecords) {
        setNotice(Lang::pick("最多保留30张，请先将不需要的记录移到废纸篓",
                             "Keep up to 30 images; move unused records to Trash first"));
        return false;
    }
    const CaptureImage::Kind kind = CaptureImage::kindOfFile(path);
    const QImage decoded = CaptureImage::readImportImage(path);
    if (decoded.isNull()) {
        setNotice(unreadableNotice());
        return false;
    }
    QByteArray bytes;
    // PNG, JPEG and HEIC keep their original bytes; the rest is stored as a PNG of the decoded
    // image.
    if (kind == CaptureImage::Kind::other) {
        bytes = CaptureImage::pngData(decoded);
    } else {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
    }
    // Empty bytes stand for a failed encoding as well as for a file that could not be opened or
    // read the second time.
    if (bytes.isEmpty()) {
        setNotice(unreadableNotice());
        return false;
    }
    CaptureRecord record;
    record.id = QUuid::createUuid();
    record.title = title;
    record.date = date.toUTC();
    // The size is taken from the decoded picture, not from the file's header.
    record.width = decoded.width();
    record.height = decoded.height();

    const QString target = imagePath(record);
    QString error = makePrivateFolder(m_directory);
    bool written = false;
    if (error.isEmpty()) {
        error = writeFile(target, bytes);
        written = error.isEmpty();
    }
    // The new record goes into a copy, and the index is written from that copy. If either write
    // fails, m_records, the selection and the caches are as they were.
    QList<CaptureRecord> list = m_records;
    list.prepend(record);
    if (error.isEmpty())
        error = writeIndex(list);
    if (!error.isEmpty()) {
        QString notice = Lang::pick("导入未完成：", "Import did not complete: ") + error;
        // If the image was stored but the index was not, no record would point to the file, so it
        // is removed; a failure to do so is added to the notice.
        if (written) {
            const platform::FileError removed = platform::removeItem(target);
            if (!removed.ok())
                notice += Lang::pick("；未能清理本次副本：", "; could not remove the new copy: ")
                          + DeletionEngine::systemErrorText(removed);
        }
        setNotice(notice);
        return false;
    }
    // The thumbnail from the picture at hand, before the rows ask for it.
    constexpr int side = CaptureImage::thumbnailSide;
    // Larger pictures are scaled to fit the side, 1000 × 500 to 260 × 130; smaller ones are kept
    // as they are, not enlarged.
    m_thumbnails.insert(record.id, decoded.width() > side || decoded.height() > side
                                       ? decoded.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                       : decoded);
    // The list comes before the selection, so that selectedIndex finds the new record when the
    // selection signal arrives. The image cache is filled in between, which saves listeners from
    // decoding the file just written.
    setRecords(std::move(list));
    m_cachedID = record.id;
    m_cachedImage = decoded;
    setSelectedID(record.id);
    // The index just written holds the whole list, so marks that an earlier save failed to store
    // are on disk now as well.
    setHasUnsavedChanges(false);
    setNotice(added);
    emit revisionChanged();
    return true;
}

// MARK: - Region capture

void CaptureStudio::captureRegion()
{
    if (m_busy)
        return;
    // Both flags stay set across the delay and the capture itself; finishCapture clears them.
    setBusy(true);
    setCapturing(true);
    const QString folder = temporaryFolder();
    // Without a private folder the path is empty. The flow still goes through the timer, so
    // captureStarting is followed by captureEnded in this case too.
    const QString path = folder.isEmpty() ? QString()
                                          : folder + QStringLiteral("/Pemmo-Capture-")
                                                + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
                                                + QStringLiteral(".png");
    emit captureStarting();
    // The notch and the main window need a moment to leave the screen.
    QTimer::singleShot(200, this, [this, path] {
        if (path.isEmpty()) {
            finishCapture(path, int(platform::RegionCaptureOutcome::none));
            return;
        }
        // A capture passed to the constructor is used as it is; otherwise the platform's own is
        // made at the first capture and kept for later ones.
        if (!m_capture) {
            m_ownCapture = platform::RegionCapture::makeDefault();
            m_capture = m_ownCapture.get();
        }
        m_capture->capture(path, [this, path](platform::RegionCaptureOutcome outcome) {
            // Called from the capture's own object: carry on after it returns.
            QMetaObject::invokeMethod(
                this, [this, path, outcome] { finishCapture(path, int(outcome)); }, Qt::QueuedConnection);
        });
    });
}

void CaptureStudio::finishCapture(const QString &path, int outcome)
{
    using platform::RegionCaptureOutcome;
    emit captureEnded();
    // A refusal is handled first, whatever is on disk. After that the file decides: if it exists
    // the capture is imported, and the outcome only serves to choose between the remaining
    // notices.
    if (RegionCaptureOutcome(outcome) == RegionCaptureOutcome::refused) {
        // Where the host has no screen recording pane to allow Pemmo in, the
        // notice does not send the user looking for one.
        if (platform::hasSystemSettingsPanes())
            setNotice(Lang::pick(QString::fromUtf8("请在系统设置的“屏幕与系统音频录制”中允许") + QStringLiteral("Pemmo")
                                     + QString::fromUtf8("，必要时重新打开") + QStringLiteral("Pemmo")
                                     + QString::fromUtf8("后再截图。也可以先导入图片体验。"),
                                 QStringLiteral("Allow ") + QStringLiteral("Pemmo")
                                     + QStringLiteral(" under Screen & System Audio Recording, then reopen ")
                                     + QStringLiteral("Pemmo")
                                     + QStringLiteral(" if required. You can also import an image.")));
        else
            setNotice(Lang::pick(QString::fromUtf8("桌面没有允许") + QStringLiteral("Pemmo")
                                     + QString::fromUtf8("读取屏幕，未能截图。也可以先导入图片体验。"),
                                 QStringLiteral("The desktop did not let ") + QStringLiteral("Pemmo")
                                     + QStringLiteral(" read the screen, so nothing was captured. You can also "
                                                      "import an image.")));
    } else if (!path.isEmpty() && QFileInfo(path).isFile()) {
        // The capture file is ours and goes away: the record is named by the
        // time it was taken, not by that file's name.
        const QDateTime taken = QDateTime::currentDateTime();
        // One moment serves both the title and the record's date. addImage sets its own notice if
        // the import fails.
        addImage(path,
                 Lang::isEnglish() ? QStringLiteral("Capture ")
                                         + QLocale(QLocale::English).toString(taken, QStringLiteral("MMM d, HH:mm"))
                                   : QString::fromUtf8("截图 ") + taken.toString(QString::fromUtf8("M月d日 HH:mm")),
                 Lang::pick("截图已加入本机截图库", "Capture added to the Local Library"), taken);
    } else if (RegionCaptureOutcome(outcome) == RegionCaptureOutcome::timedOut) {
        setNotice(Lang::pick("截图选择已超时，请重试", "Capture selection timed out"));
    } else {
        setNotice(Lang::pick("未保存截图（已取消或系统未允许录屏）",
                             "No screenshot saved: cancelled or screen access unavailable"));
    }
    // The temporary file goes whatever the outcome; by now addImage has stored its own copy if it
    // succeeded.
    if (!path.isEmpty())
        platform::removeItem(path);
    setBusy(false);
    setCapturing(false);
}

// MARK: - Marks

void CaptureStudio::addMark(CaptureTool tool, const QList<CapturePoint> &points, const QString &color)
{
    const int index = selectedIndex();
    // A mark needs at least two points, such as the two ends of an arrow. Without a selection, or
    // with maxMarks reached, the call is dropped without a notice.
    if (index < 0 || points.size() < 2 || m_records.at(index).marks.size() >= maxMarks)
        return;
    CaptureRecord &record = m_records[index];
    record.marks.append({tool, points, color});
    // A new mark starts a new line of edits, so marks undone earlier can no longer be redone.
    m_redo.remove(record.id);
    bumpRevision();
    saveRecords();
}

void CaptureStudio::undo()
{
    const int index = selectedIndex();
    if (index < 0 || m_records.at(index).marks.isEmpty())
        return;
    CaptureRecord &record = m_records[index];
    // Each record has its own stack of undone marks. With marks A and B, undoing twice leaves B, A
    // on the stack, and redo takes A back first. The stack is kept apart from the record, so it is
    // not written to the index.
    m_redo[record.id].append(record.marks.takeLast());
    bumpRevision();
    saveRecords();
}

void CaptureStudio::redo()
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    CaptureRecord &record = m_records[index];
    auto undone = m_redo.find(record.id);
    if (undone == m_redo.end() || undone->isEmpty())
        return;
    // The mark returns to the end of the list, the place undo took it from. It was within maxMarks
    // before, and addMark empties the stack, so the limit needs no check here.
    record.marks.append(undone->takeLast());
    bumpRevision();
    saveRecords();
}

bool CaptureStudio::canRedo() const
{
    // value() returns an empty list for a record without an entry, so asking does not add one.
    return m_selectedID && !m_redo.value(*m_selectedID).isEmpty();
}

// MARK: - Example and Trash

void CaptureStudio::makeExample()
{
    QImage image(960, 540, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromRgbF(0.12f, 0.18f, 0.35f, 1));
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is encoded.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The drawing's coordinates count from the bottom-left corner.
        const auto at = [&](double x, double y) { return QPointF(x, image.height() - y); };
        QFont title;
        title.setPixelSize(42);
        title.setBold(true);
        painter.setFont(title);
        painter.setPen(Qt::white);
        // The helper flips the y axis: 390 from the bottom of a 540 pixel image puts the baseline
        // 150 pixels below the top edge.
        painter.drawText(at(70, 390), QStringLiteral("Pemmo · ") + Lang::pick("截图与贴图", "Capture & Pin"));
        QFont line;
        line.setPixelSize(25);
        painter.setFont(line);
        painter.setPen(QColor::fromRgbF(1, 1, 1, 0.8f));
        painter.drawText(at(70, 285),
                         Lang::pick("1  选中箭头、画笔或方框，在图上拖动", "1  Choose a tool and drag on the image"));
        painter.drawText(at(70, 215),
                         Lang::pick("2  遮挡隐私内容，再复制或导出", "2  Redact private details before exporting"));
        painter.drawText(at(70, 145), Lang::pick(QString::fromUtf8("3  点“悬浮贴图”，把参考留在手边"),
                                                 QStringLiteral("3  Pin your reference above other windows")));
    }
    const QByteArray png = CaptureImage::pngData(image);
    const QString folder = temporaryFolder();
    if (png.isEmpty() || folder.isEmpty())
        return;
    const QString path = folder + QStringLiteral("/Pemmo-Example-")
                         + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".png");
    // Failures up to this point end without a notice; from here on addImage reports the result.
    if (!writeFile(path, png).isEmpty())
        return;
    // The example takes the same way in as an import, so the record limit and the checks apply to
    // it too, and the temporary file can go whether or not it was accepted.
    addImage(path, Lang::pick("截图与贴图示例", "Capture & Pin Example"),
             Lang::pick("示例已加入本机截图库", "Example added to the Local Library"));
    platform::removeItem(path);
}

void CaptureStudio::moveCopyToTrash()
{
    const std::optional<CaptureRecord> record = selectedRecord();
    if (m_busy || !record)
        return;
    setBusy(true);
    const platform::TrashMove move = UserTrash::service().moveItem(imagePath(*record));
    // A partial move counts as a failure: the record stays in the list and the user is told why.
    if (move.error.ok() && !move.partial) {
        QList<CaptureRecord> list = m_records;
        // Removal goes by ID, which does not depend on where the record stands in the list.
        list.removeIf([&](const CaptureRecord &r) { return r.id == record->id; });
        setRecords(std::move(list));
        m_redo.remove(record->id);
        m_thumbnails.remove(record->id);
        // The cache may still hold the picture that was just moved away, so it is emptied before
        // views look again.
        dropCache();
        // The selection moves to the first remaining record, the newest, or to none when the list
        // is empty.
        setSelectedID(m_records.isEmpty() ? std::nullopt : std::optional<QUuid>(m_records.first().id));
        bumpRevision();
        // If saving fails, saveRecords has already set its own notice, which this one must not
        // cover.
        if (saveRecords())
            setNotice(Lang::pick("截图副本已移到废纸篓；导出文件及原始导入文件保留",
                                 "Screenshot copy moved to Trash; exports and imported originals kept"));
    } else {
        setNotice(UserTrash::failureText(move));
    }
    setBusy(false);
}

#include "moc_CaptureStudio.cpp"
