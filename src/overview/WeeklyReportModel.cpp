/*
 * Builds a care report for the chosen period, turns it into the card's texts and exports the card
 * as an image. Each export goes through render(), which answers through a callback, often after
 * the calling method has returned; the callbacks therefore hold the model by QPointer and do
 * nothing once it is gone. A null image means that rendering failed, and ends the export without a
 * notice. Saving then encodes the PNG, asks for a path and writes the file, while copying and
 * sharing pass the image on as it is.
 */
#include "overview/WeeklyReportModel.h"

#include "foundation/CleanHistory.h"
#include "foundation/Clock.h"
#include "foundation/CoreSettings.h"
#include "foundation/DeletionEngine.h"
#include "foundation/Format.h"
#include "foundation/Lang.h"
#include "overview/OverviewSettings.h"
#include "platform/desktop/FileViewer.h"
#include "platform/desktop/SaveFilePanel.h"
#include "platform/desktop/SharingService.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickPaintedItem>
#include <QSaveFile>
#include <QTimer>
#include <QtMath>

#include <cerrno>

namespace {

// The day in the local calendar, as "Mar 5" in English and "3月5日" otherwise.
QString shortDay(const QDateTime &date)
{
    const QDate day = date.toLocalTime().date();
    if (Lang::isEnglish())
        return QLocale(QLocale::English).toString(day, QStringLiteral("MMM d"));
    return QStringLiteral("%1月%2日").arg(day.month()).arg(day.day());
}

QVariantMap tile(const char *symbol, const char *color, const QString &figure, const QString &label)
{
    return {{QStringLiteral("symbol"), QString::fromLatin1(symbol)},
            {QStringLiteral("color"), QString::fromLatin1(color)},
            {QStringLiteral("figure"), figure},
            {QStringLiteral("label"), label}};
}

// An empty result means the encoding failed; saveImage() relies on that to stop before it asks for
// a path.
QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

} // namespace

WeeklyReportModel::WeeklyReportModel(QObject *parent)
    : QObject(parent)
{
    rebuild(CareReport::Period::week);
    // Texts follow the language; the switch follows its setting.
    connect(&Defaults::shared(), &Defaults::changed, this, [this](const QString &key) {
        // No rebuild is needed for a new language: card() and shareHint() pick their texts at each
        // read, so the signal alone refreshes them and the figures stay as they were.
        if (CoreSettings::language.is(key))
            emit reportChanged();
        else if (OverviewSettings::weeklyDigest.is(key))
            emit digestChanged();
    });
}

void WeeklyReportModel::rebuild(CareReport::Period period)
{
    // The history is loaded afresh each time, so cleanups recorded since the last build are
    // counted.
    m_report = CareReport::build(period, Clock::shared().now(), CleanHistory::load());
    emit reportChanged();
}

void WeeklyReportModel::setPeriod(const QString &period)
{
    // A string that names no period leaves the current report in place. Choosing the period
    // already shown still rebuilds it, with a new end time.
    if (const std::optional<CareReport::Period> chosen = CareReport::fromRawValue(period))
        rebuild(*chosen);
}

QVariantMap WeeklyReportModel::card() const
{
    const CareReport &r = m_report;
    const bool week = r.period == CareReport::Period::week;
    // Below one byte there is no amount to boast of: the hero becomes a check mark and the caption
    // stays the report's summary.
    const bool freed = r.freed >= 1;
    const bool english = Lang::isEnglish();
    QVariantList tiles{
        tile("sparkles", "clean",
             english ? QString::number(r.cleanups) : QString::number(r.cleanups) + QString::fromUtf8(" 次"),
             Lang::pick("清理", "Cleanups")),
        tile("camera.viewfinder", "space",
             english ? QString::number(r.screenshots) : QString::number(r.screenshots) + QString::fromUtf8(" 张"),
             Lang::pick("收好截图", "Screenshots filed")),
        tile("battery.75percent", "apps",
             r.batteryHealth ? QString::number(*r.batteryHealth) + QLatin1Char('%') : QString::fromUtf8("—"),
             Lang::pick("电池健康", "Battery")),
        tile("internaldrive", "care", formatBytes(r.diskFree), Lang::pick("剩余空间", "Free space")),
    };
    QString caption = CareReport::summary(r);
    if (freed)
        caption = week ? Lang::pick("这周帮你腾出的空间", "Space freed this week")
                       : Lang::pick("今年帮你腾出的空间", "Space freed this year");
    return {
        {QStringLiteral("title"), week ? Lang::pick("我的 Mac 本周小结", "My Mac, this week")
                                       : Lang::pick("我的 Mac 年度小结", "My Mac, this year")},
        {QStringLiteral("dates"), shortDay(r.from) + QStringLiteral(" – ") + shortDay(r.to)},
        {QStringLiteral("hero"), freed ? formatBytes(r.freed) : QString::fromUtf8("✓")},
        {QStringLiteral("heroIsCheck"), !freed},
        {QStringLiteral("caption"), caption},
        {QStringLiteral("tiles"), tiles},
        {QStringLiteral("footer"),
         Lang::pick("由「Pemmo」生成 · Q 弹的 Mac 管家", "Made with Pemmo · your cozy Mac helper")},
    };
}

bool WeeklyReportModel::digest() const
{
    return OverviewSettings::weeklyDigest.get();
}

void WeeklyReportModel::setDigest(bool on)
{
    // The store announces the change, and the switch follows.
    OverviewSettings::weeklyDigest.set(on);
}

bool WeeklyReportModel::shareAvailable() const
{
    return platform::SharingService::shared().isAvailable();
}

QString WeeklyReportModel::shareHint() const
{
    if (shareAvailable())
        return {};
    return Lang::pick("此系统不支持分享，可保存或复制卡片", "Sharing isn't available here — save or copy the card");
}

void WeeklyReportModel::setNotice(const QString &notice)
{
    // Emitted even when the text is unchanged, so a second copy in a row is announced too.
    m_notice = notice;
    emit noticeChanged();
}

QString WeeklyReportModel::proposedFileName(const QDateTime &now)
{
    // The UTC date can differ from the local dates on the card: at 07:00 on the 2nd in UTC+8 the
    // name carries the 1st.
    return Lang::pick("Pemmo小结-", "Pemmo-Summary-") + now.toUTC().date().toString(Qt::ISODate)
           + QStringLiteral(".png");
}

namespace {

// Walks the item tree depth first, the given item included, and appends each painted item it
// meets.
void collectPainted(QQuickItem *item, QList<QQuickPaintedItem *> &out)
{
    if (auto *painted = qobject_cast<QQuickPaintedItem *>(item))
        out << painted;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collectPainted(child, out);
}

} // namespace

QList<WeeklyReportModel::PaintedTexture> WeeklyReportModel::paintAtScale(QQuickItem *card, int scale)
{
    QList<QQuickPaintedItem *> items;
    collectPainted(card, items);
    QList<PaintedTexture> saved;
    for (QQuickPaintedItem *item : items) {
        // The old size is noted before it is overwritten. The QPointer matters because the grab
        // finishes later, and the item may be deleted by then.
        saved.append({QPointer<QQuickPaintedItem>(item), item->textureSize()});
        // Rounded up so that the texture never falls short of the item: a width of 20.5 at scale 3
        // is 61.5 and takes 62 pixels.
        item->setTextureSize(QSize(qCeil(item->width() * scale), qCeil(item->height() * scale)));
        item->update();
    }
    return saved;
}

void WeeklyReportModel::restoreTextures(const QList<PaintedTexture> &saved)
{
    for (const PaintedTexture &entry : saved) {
        // Null when the item was deleted between the grab and now.
        if (entry.item) {
            entry.item->setTextureSize(entry.size);
            entry.item->update();
        }
    }
}

// Calls `done` at once with a null image when the grab cannot start, otherwise later from the
// ready signal. The card is the connection's context, so if it is destroyed first, `done` is not
// called at all; callers must not count on an answer.
void WeeklyReportModel::render(QQuickItem *card, const std::function<void(const QImage &)> &done)
{
    if (!card || !card->window()) {
        done(QImage());
        return;
    }
    // Each side is rounded before it is scaled, which keeps it a whole multiple of the scale:
    // 359.6 becomes 360 and then 1080, where scaling first would give 1079.
    const QSize size(qRound(card->width()) * exportScale, qRound(card->height()) * exportScale);
    // The grab draws shapes and text at the export size; what is painted into
    // a texture (the symbols) is painted afresh at that size too, rather than
    // magnified from its on-screen texture, and set back once the grab is made.
    const QList<PaintedTexture> painted = paintAtScale(card, exportScale);
    const QSharedPointer<QQuickItemGrabResult> grab = card->grabToImage(size);
    if (!grab) {
        // No ready signal will come without a grab, so the textures are set back here.
        restoreTextures(painted);
        done(QImage());
        return;
    }
    // The lambda's copy of `grab` keeps the result alive until the signal arrives; without it the
    // last reference would go when this method returns. The single-shot connection then drops the
    // lambda, and that reference with it.
    QObject::connect(
        grab.data(), &QQuickItemGrabResult::ready, card,
        [grab, done, painted] {
            restoreTextures(painted);
            QImage image = grab->image();
            // With a ratio of 1 the image's logical size equals its pixel size, whatever the
            // screen's own ratio was.
            image.setDevicePixelRatio(1);
            // The result goes only after its signal has returned.
            QTimer::singleShot(0, QCoreApplication::instance(), [grab] {});
            done(image);
        },
        Qt::SingleShotConnection);
}

void WeeklyReportModel::save(QQuickItem *card)
{
    QPointer<WeeklyReportModel> self(this);
    render(card, [self](const QImage &image) {
        if (self)
            self->saveImage(image);
    });
}

void WeeklyReportModel::copy(QQuickItem *card)
{
    QPointer<WeeklyReportModel> self(this);
    render(card, [self](const QImage &image) {
        if (self)
            self->copyImage(image);
    });
}

void WeeklyReportModel::share(QQuickItem *card)
{
    // Checked here as well as in the page, since QML can call this directly; nothing is rendered
    // when there is no service to take the image.
    if (!shareAvailable())
        return;
    QPointer<WeeklyReportModel> self(this);
    render(card, [self](const QImage &image) {
        if (!self || image.isNull())
            return;
        emit self->rendered(image);
        platform::SharingService::shared().share(image);
    });
}

// An empty optional means success; a value is the text of the failure. QSaveFile writes to a
// temporary file and puts it in place of `path` only at commit(), so a failed write leaves an
// existing file untouched.
std::optional<QString> WeeklyReportModel::writeFile(const QString &path, const QByteArray &png)
{
    // The system's reason in the page's language, read from errno right
    // after the failing step; Qt's own text when the system gave none.
    const auto reason = [](const QSaveFile &file, int error) {
        return error != 0 ? DeletionEngine::systemErrorText(platform::FileError{error}) : file.errorString();
    };
    QSaveFile file(path);
    // Cleared before each step because a successful call need not reset errno, and an older error
    // would otherwise be given as the reason.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return reason(file, errno);
    errno = 0;
    // A short count is a failure just like -1. The reason is taken before cancelWriting(), which
    // could change errno or the file's error.
    if (file.write(png) != png.size()) {
        const QString why = reason(file, errno);
        file.cancelWriting();
        return why;
    }
    errno = 0;
    // Data still buffered is flushed here, so a full disk may show up only at this step.
    if (!file.commit())
        return reason(file, errno);
    return std::nullopt;
}

void WeeklyReportModel::saveImage(const QImage &image)
{
    if (image.isNull())
        return;
    emit rendered(image);
    // Encoded before the panel is shown, so a picture that cannot be encoded never leads to a
    // question about where to save it. The callback keeps only these bytes.
    const QByteArray png = pngBytes(image);
    if (png.isEmpty())
        return;
    const platform::SaveFilePanel::Request request{Lang::pick("保存图片", "Save Image"),
                                                   proposedFileName(Clock::shared().now()),
                                                   Lang::pick("PNG 图片", "PNG image"), QStringLiteral("*.png")};
    QPointer<WeeklyReportModel> self(this);
    platform::SaveFilePanel::shared().ask(request, [self, png](const std::optional<QString> &path, bool unavailable) {
        if (!self)
            return;
        // Without a path there are two cases: no panel could be shown, which the user is told, or
        // none was chosen, which leaves the notice as it was.
        if (!path) {
            if (unavailable)
                self->setNotice(Lang::pick("这台电脑没有可用的保存窗口，未保存",
                                           "No save dialog is available on this desktop; nothing was saved"));
            return;
        }
        if (const std::optional<QString> reason = writeFile(*path, png)) {
            self->setNotice(Lang::pick("没能保存：", "Couldn't save: ") + *reason);
            return;
        }
        self->setNotice(Lang::pick("已保存", "Saved"));
        // Reached only after the commit succeeded, so the file exists when the file manager is
        // asked to show it.
        platform::revealInFileManager(*path);
    });
}

void WeeklyReportModel::copyImage(const QImage &image)
{
    if (image.isNull())
        return;
    emit rendered(image);
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setImage(image);
    setNotice(Lang::pick("已复制，可以直接粘贴到聊天或笔记里", "Copied — paste it anywhere"));
}

#include "moc_WeeklyReportModel.cpp"
