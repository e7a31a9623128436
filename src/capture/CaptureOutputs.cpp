// The outputs of the capture studio: each takes the selected record with its
// marks burnt in, so a cover hides what it covers in every copy.
#include "capture/CaptureDrawing.h"
#include "capture/CaptureImage.h"
#include "capture/CapturePins.h"
#include "capture/CaptureStudio.h"
#include "capture/CaptureText.h"
#include "foundation/FileShelfLink.h"
#include "foundation/Lang.h"
#include "platform/clipboard/Pasteboard.h"
#include "platform/desktop/SaveFilePanel.h"
#include "platform/desktop/SystemSettings.h"
#include "platform/desktop/Workspace.h"
#include "platform/files/FileOps.h"

#include <QDir>
#include <QFutureWatcher>
#include <QLocale>
#include <QPointer>
#include <QUrl>
#include <QtConcurrent>

namespace {

// Runs `work` on the thread pool and hands its result to `done` on the
// studio's thread, unless the studio is gone by then.
template<class Result>
void offMainThread(CaptureStudio *studio, std::function<Result()> work, std::function<void(Result)> done)
{
    // The watcher is the studio's child and the studio is the connection's context: when the
    // studio goes, both go, and `done` is not called.
    auto *watcher = new QFutureWatcher<Result>(studio);
    QObject::connect(watcher, &QFutureWatcher<Result>::finished, studio, [watcher, done = std::move(done)] {
        // deleteLater waits for the event loop, so the result can still be read on the next line.
        watcher->deleteLater();
        done(watcher->result());
    });
    // The future is set after connecting, so work that finishes at once cannot slip past the
    // handler.
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

} // namespace

// Gives `done` the record and its flattened image, or nullopt after setting a notice. With no
// usable image `done` runs before this method returns; otherwise it runs later, from the event
// loop. The busy flag is left to the caller, who must end() in both cases.
void CaptureStudio::flattenSelected(std::function<void(std::optional<std::pair<CaptureRecord, QImage>>)> done)
{
    const std::optional<CaptureRecord> record = selectedRecord();
    const QImage source = record ? image(*record) : QImage();
    if (!record || source.isNull()) {
        setNotice(Lang::pick("图片不可用，请重新导入", "Image unavailable; import it again"));
        done(std::nullopt);
        return;
    }
    // The worker gets its own copy of the marks and of the image handle, so marks added or undone
    // meanwhile do not reach this output.
    const QList<CaptureMark> marks = record->marks;
    offMainThread<QImage>(
        this, [source, marks] { return CaptureDrawing::flatten(source, marks); },
        [this, record = *record, done = std::move(done)](QImage flat) {
            if (flat.isNull()) {
                setNotice(Lang::pick("图片渲染失败", "Image rendering failed"));
                done(std::nullopt);
                return;
            }
            done(std::make_pair(record, flat));
        });
}

// Unlike flattenSelected, this calls `done` only when there is PNG data and calls end() itself
// otherwise. Callers therefore begin() first and call end() just on the path that starts in
// `done`.
void CaptureStudio::flattenedPng(std::function<void(const CaptureRecord &, const QByteArray &)> done)
{
    flattenSelected([this, done = std::move(done)](std::optional<std::pair<CaptureRecord, QImage>> flat) {
        const QByteArray png = flat ? CaptureImage::pngData(flat->second) : QByteArray();
        if (png.isEmpty()) {
            end();
            return;
        }
        done(flat->first, png);
    });
}

void CaptureStudio::recognizeSelectedText()
{
    if (!begin())
        return;
    // The busy flag spans two background steps, flattening and then recognition, so each way out
    // of either step has to reach end(). Recognition works on the flattened image, which means
    // covered text is not read.
    flattenSelected([this](std::optional<std::pair<CaptureRecord, QImage>> flat) {
        if (!flat) {
            end();
            return;
        }
        offMainThread<std::optional<QString>>(
            this, [image = flat->second] { return CaptureText::recognize(image); },
            [this](std::optional<QString> text) {
                // No value means recognition failed and leaves the earlier text alone; an empty
                // string means it ran and found nothing, which still replaces the text and shows
                // the panel.
                if (!text) {
                    setNotice(Lang::pick("文字识别失败，请重试", "Text recognition failed"));
                } else {
                    setRecognizedText(*text);
                    setShowsText(true);
                    setNotice(text->isEmpty() ? Lang::pick("没有识别到文字", "No text recognized")
                                              : Lang::pick("已在本机识别文字", "Text recognized on this Mac"));
                }
                end();
            });
    });
}

void CaptureStudio::copyFlattened()
{
    if (!begin())
        return;
    flattenSelected([this](std::optional<std::pair<CaptureRecord, QImage>> flat) {
        // The clipboard is cleared only once the image is known to encode, so a failed flattening
        // leaves the user's previous clipboard content in place.
        if (flat && !CaptureImage::pngData(flat->second).isEmpty()) {
            platform::Pasteboard &pasteboard = platform::Pasteboard::shared();
            pasteboard.clear();
            pasteboard.writeImage(flat->second);
            setNotice(Lang::pick("已复制合并标注后的图片", "Copied image with annotations flattened"));
        }
        end();
    });
}

void CaptureStudio::exportFlattened()
{
    if (!begin())
        return;
    flattenedPng([this](const CaptureRecord &, const QByteArray &png) {
        QString stamp = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
        // A short date may hold slashes, which would read as folders in a file name: "5/3/24
        // 14:05" becomes "5-3-24 14:05".
        stamp.replace(QLatin1Char('/'), QLatin1Char('-'));
        const platform::SaveFilePanel &panel = m_savePanel ? *m_savePanel : platform::SaveFilePanel::shared();
        const platform::SaveFilePanel::Request request{Lang::pick("导出 PNG", "Export PNG"),
                                                       QStringLiteral("Pemmo-") + stamp + QStringLiteral(".png"),
                                                       Lang::pick("PNG 图片", "PNG image"), QStringLiteral("*.png")};
        // The panel may answer after the studio is gone, so the callback holds a guarded pointer
        // and its own copy of the PNG.
        QPointer<CaptureStudio> self(this);
        panel.ask(request, [self, png](const std::optional<QString> &path, bool unavailable) {
            if (!self)
                return;
            // Neither a path nor `unavailable` is taken as a cancel: no notice is set, but end()
            // still runs so the studio does not stay busy.
            if (path) {
                const QString error = CaptureStudio::writeFile(*path, png);
                self->setNotice(error.isEmpty() ? Lang::pick("已导出 PNG", "PNG exported") : error);
            } else if (unavailable) {
                self->setNotice(Lang::pick("这台电脑没有可用的保存窗口，未导出",
                                           "No save dialog is available on this desktop; nothing was exported"));
            }
            self->end();
        });
    });
}

void CaptureStudio::addToShelf()
{
    if (!begin())
        return;
    flattenedPng([this](const CaptureRecord &record, const QByteArray &png) {
        const QString folder = exportsFolder();
        QString error;
        if (!QDir().mkpath(folder))
            error = Lang::pick("无法创建文件夹", "The folder could not be created");
        // The name comes from the record's ID and its marks' fingerprint, so adding an unchanged
        // record again replaces the same file, while changed marks give a new one.
        const QString path = folder + QLatin1Char('/') + CaptureDrawing::shelfFileName(record);
        if (error.isEmpty())
            error = writeFile(path, png);
        // The shelf is given a path, not the bytes, so the file has to be written in full before
        // the link is added.
        if (error.isEmpty()) {
            FileShelfLink::shared().add({QUrl::fromLocalFile(path)});
            setNotice(Lang::pick("已把合并标注后的图片加入文件架", "Flattened image added to File Shelf"));
        } else {
            setNotice(error);
        }
        end();
    });
}

void CaptureStudio::pinSelected()
{
    if (!begin())
        return;
    // The limit is checked before the costly flattening. As begin() has already succeeded, this
    // early return needs its own end().
    if (m_pins->count() >= maxPins) {
        setNotice(Lang::pick("最多同时显示6张贴图，请先关闭一些", "Up to 6 pinned images; close one first"));
        end();
        return;
    }
    flattenSelected([this](std::optional<std::pair<CaptureRecord, QImage>> flat) {
        // The pin gets the flattened image itself, so later edits to the record do not change a
        // window that is already open.
        if (flat && m_pins->open(flat->second, flat->first.title)) {
            bumpRevision();
            setNotice(
                Lang::pick("贴图已悬浮，可拖动、缩放或调整透明度", "Image pinned: move, resize or adjust opacity"));
        }
        end();
    });
}

void CaptureStudio::closeAllPins()
{
    m_pins->closeAll();
    bumpRevision();
}

void CaptureStudio::removeTemporaryExports()
{
    // Pins are closed along with the exports; the whole exports folder then goes, including files
    // that were added to the shelf from it.
    closeAllPins();
    platform::removeItem(exportsFolder());
}

void CaptureStudio::copyRecognizedText()
{
    platform::Pasteboard &pasteboard = platform::Pasteboard::shared();
    pasteboard.clear();
    pasteboard.writeText(m_recognizedText);
}

bool CaptureStudio::canOpenScreenCaptureSettings() const
{
    return platform::hasSystemSettingsPanes();
}

void CaptureStudio::openScreenCaptureSettings()
{
    platform::Workspace::shared().openURL(
        QUrl(QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture")));
}
