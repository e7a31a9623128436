// The now-playing model's playback commands and the system player's artwork.
#include "foundation/Clock.h"
#include "foundation/Lang.h"
#include "notch/NotchMedia.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPointer>
#include <cmath>

namespace {

using Kind = NotchMedia::Command::Kind;
using Action = platform::MediaRequest::Action;

// Bounds the decoded picture. Its base64 text is then at most 1398104 characters, which fits under
// the 1400000 and 1500000 limits that loadArtwork checks earlier.
constexpr qint64 kArtworkBytes = 1048576;
// Spaces the attempts for one track only: clearArtwork forgets the last attempt, so a new track
// loads at once.
constexpr qint64 kArtworkBackoffMs = 12000;
constexpr int kSettleMs = 250;

Action actionOf(Kind kind)
{
    switch (kind) {
    case Kind::seek:
        return Action::seek;
    case Kind::volume:
        return Action::volume;
    case Kind::playPause:
        return Action::playPause;
    case Kind::previous:
        return Action::previous;
    case Kind::next:
        return Action::next;
    }
    return Action::playPause;
}

} // namespace

// MARK: commands

void NotchMedia::perform(const QString &command, double value)
{
    static const QHash<QString, Kind> kinds{{QStringLiteral("seek"), Kind::seek},
                                            {QStringLiteral("volume"), Kind::volume},
                                            {QStringLiteral("playPause"), Kind::playPause},
                                            {QStringLiteral("previous"), Kind::previous},
                                            {QStringLiteral("next"), Kind::next}};
    // A name that is not in the table is ignored without an error.
    const auto kind = kinds.find(command);
    if (kind != kinds.end())
        perform(Command{*kind, value});
}

// Commands go out one at a time: while m_sending is set a further one is dropped, not queued.
// Every path that sets it must therefore clear it when the reply comes.
void NotchMedia::perform(const Command &command)
{
    if (!detectionEnabled() || !isRunning(m_source) || !m_connected || m_sending)
        return;
    if (m_source == Source::system)
        sendSystem(command);
    else
        sendPlayer(command);
}

// Shows the expected result before the player answers. Raising m_commandEpoch marks reads already
// under way as older than the command, so their old values cannot overwrite this one. The callers
// finish all their checks first, because a return after this call without a request would leave
// m_sending set.
void NotchMedia::applyOptimistic(const Command &command)
{
    setSending(true);
    ++m_commandEpoch;
    if (!m_track)
        return;
    switch (command.kind) {
    case Kind::seek:
        // With a duration of 0 every seek lands on 0.
        m_track->position = std::clamp(command.value, 0.0, m_track->duration);
        break;
    case Kind::volume:
        m_track->volume = std::clamp(command.value, 0.0, 100.0);
        break;
    case Kind::playPause:
        m_track->playing = !m_track->playing;
        break;
    case Kind::previous:
    case Kind::next:
        // The track that comes next is not known yet, so the old one stays until a read brings the
        // new one.
        return;
    }
    emit trackChanged();
}

void NotchMedia::sendPlayer(const Command &command)
{
    platform::MediaRequest request;
    request.kind = platform::MediaRequest::Kind::command;
    request.player = rawValue(m_source);
    request.action = actionOf(command.kind);
    Command applied = command;
    if (command.kind == Kind::seek) {
        // NaN has to be refused before the clamp, which would pass it through.
        if (!std::isfinite(command.value))
            return;
        applied.value = std::clamp(command.value, 0.0, m_track ? m_track->duration : 0.0);
    } else if (command.kind == Kind::volume) {
        if (!std::isfinite(command.value))
            return;
        // Whole steps only, so 42.9 is both shown and sent as 42.
        applied.value = std::trunc(std::clamp(command.value, 0.0, 100.0));
    }
    request.value = applied.value;
    applyOptimistic(applied);
    const qint64 generation = m_generation;
    QPointer<NotchMedia> self(this);
    m_execute(request, [self, generation](const platform::MediaReply &reply) {
        if (!self)
            return;
        // Cleared before the generation is compared, since a reply from an earlier generation must
        // also free the model for the next command.
        self->setSending(false);
        if (self->m_generation != generation)
            return;
        if (reply.ok)
            self->refresh();
        else
            self->setError(Lang::pick("控制失败，请检查播放器及自动化权限后重试。",
                                      "Control failed. Check the player and Automation permission, then retry."));
    });
}

// The system source can change its player or track at any moment, so the request names the bundle
// ID and title the command was meant for. Without a bundle ID nothing is sent.
void NotchMedia::sendSystem(const Command &command)
{
    if (!m_track || !m_track->bundleID || m_track->bundleID->isEmpty())
        return;
    if (command.kind == Kind::volume)
        return;
    Command applied = command;
    if (command.kind == Kind::seek) {
        if (!std::isfinite(command.value) || !seekAvailable())
            return;
        applied.value = std::clamp(command.value, 0.0, m_track->duration);
    }
    platform::MediaRequest request;
    request.kind = platform::MediaRequest::Kind::command;
    request.player = rawValue(Source::system);
    request.action = actionOf(command.kind);
    request.value = applied.value;
    request.expectedPlayer = *m_track->bundleID;
    // The title as the player gave it, with its line breaks, not the one-line text of title().
    request.expectedTitle = m_track->title;
    applyOptimistic(applied);
    const qint64 generation = m_generation;
    QPointer<NotchMedia> self(this);
    m_execute(request, [self, generation](const platform::MediaReply &reply) {
        if (self)
            self->afterSystemCommand(reply.ok, generation);
    });
}

// Ends a system command. Success starts the settle wait instead of reading at once; failure reads
// the source first and sets the error when that read is over. The generation is compared again
// there, as it may have changed during the read.
void NotchMedia::afterSystemCommand(bool ok, qint64 generation)
{
    setSending(false);
    if (m_generation != generation)
        return;
    if (ok) {
        // The player takes a moment to show what it did.
        m_settleGeneration = generation;
        m_settle.start(kSettleMs);
        return;
    }
    QPointer<NotchMedia> self(this);
    refresh([self, generation] {
        if (self && self->m_generation == generation)
            self->setError(Lang::pick("播放器已切换或没有响应，请再试一次。",
                                      "The player changed or did not respond. Try again."));
    });
}

// The music source, and the system source without a known player, get the error straight away.
// Otherwise the request is sent and the error appears only if the reply is not ok.
void NotchMedia::openPlayer()
{
    const QString notInstalled = Lang::pick("未安装这个播放器", "This player is not installed");
    if (m_source == Source::music || (m_source == Source::system && (!m_track || !m_track->bundleID))) {
        setError(notInstalled);
        return;
    }
    platform::MediaRequest request;
    request.kind = platform::MediaRequest::Kind::raise;
    request.player = rawValue(m_source);
    QPointer<NotchMedia> self(this);
    m_execute(request, [self, notInstalled](const platform::MediaReply &reply) {
        if (self && !reply.ok)
            self->setError(notInstalled);
    });
}

// MARK: artwork

QColor NotchMedia::defaultTint()
{
    static const QColor tint = QColor::fromRgbF(0.72f, 0.77f, 0.94f, 1.0f);
    return tint;
}

void NotchMedia::setArtwork(const QImage &image, const QColor &tint)
{
    // The cache key identifies the image data without comparing pixels. Null images share one key,
    // so clearing an empty artwork emits nothing.
    const bool imageChanged = image.cacheKey() != m_artwork.cacheKey();
    m_artwork = image;
    if (imageChanged)
        emit artworkChanged();
    if (tint != m_artworkTint) {
        m_artworkTint = tint;
        emit artworkTintChanged();
    }
}

void NotchMedia::clearArtwork()
{
    // Task numbers start at 1 and are not reused, so a load still in flight no longer matches and
    // its reply is dropped.
    m_artworkTask = 0;
    m_artworkKey.reset();
    m_artworkAttempt.reset();
    setArtwork(QImage(), defaultTint());
}

// Keeps the artwork in step with the track and may be called repeatedly: for an unchanged key it
// returns while an image is held, a load is running or the last attempt is too recent.
void NotchMedia::updateArtwork()
{
    if (m_source != Source::system || !m_track || !m_track->bundleID) {
        clearArtwork();
        return;
    }
    // The null characters keep the parts apart: without them "ab" with "c" and "a" with "bc" would
    // give the same key.
    const QString key = *m_track->bundleID + QChar(0) + m_track->title + QChar(0) + m_track->artist;
    if (m_artworkKey != key) {
        clearArtwork();
        m_artworkKey = key;
    }
    if (!m_artwork.isNull() || m_artworkTask != 0)
        return;
    const qint64 now = Clock::shared().monotonicMs();
    // After a failed attempt at 50000 ms, calls up to 61999 return here and the one at 62000 tries
    // again.
    if (m_artworkAttempt && now - *m_artworkAttempt < kArtworkBackoffMs)
        return;
    m_artworkAttempt = now;
    const quint64 task = ++m_artworkTasks;
    m_artworkTask = task;
    platform::MediaRequest request;
    request.kind = platform::MediaRequest::Kind::artwork;
    request.player = rawValue(Source::system);
    request.expectedPlayer = *m_track->bundleID;
    request.expectedTitle = m_track->title;
    const qint64 generation = m_generation;
    QPointer<NotchMedia> self(this);
    m_execute(request, [self, task, generation, key](const platform::MediaReply &reply) {
        if (!self || self->m_artworkTask != task || self->m_generation != generation || self->m_artworkKey != key)
            return;
        if (!self->detectionEnabled())
            return;
        // Freed before the result is looked at, so a failed load can be repeated after the
        // backoff.
        self->m_artworkTask = 0;
        if (!reply.ok)
            return;
        if (const std::optional<Artwork> artwork = loadArtwork(reply.output))
            self->setArtwork(artwork->image, artwork->tint);
    });
}

// Expects a JSON object with base64 text under "artwork". Size is checked at each stage, before
// the next one spends memory on it; any failure gives no artwork.
std::optional<NotchMedia::Artwork> NotchMedia::loadArtwork(const QByteArray &output)
{
    if (output.size() > 1500000)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(output);
    const QJsonValue text = document.object().value(QLatin1String("artwork"));
    if (!document.isObject() || !text.isString())
        return std::nullopt;
    const QByteArray base64 = text.toString().toLatin1();
    if (base64.size() > 1400000)
        return std::nullopt;
    // Without the abort option Qt skips invalid characters and would return damaged bytes.
    const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty() || decoded.decoded.size() > kArtworkBytes)
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(decoded.decoded);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The size is known before decoding, so a large picture can be scaled while it is read: 600 ×
    // 300 becomes 256 × 128. Formats that do not report a size are scaled after the read instead.
    const QSize size = reader.size();
    if (size.isValid() && std::max(size.width(), size.height()) > 256)
        reader.setScaledSize(size.scaled(256, 256, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    if (std::max(image.width(), image.height()) > 256)
        image = image.scaled(256, 256, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return Artwork{image, tintOf(image)};
}

// Averages the colourful pixels of a 16 × 16 rendering, then brightens the result so that dark
// covers also give a light tint.
QColor NotchMedia::tintOf(const QImage &image)
{
    // This format fixes the byte order as red, green, blue, alpha on every platform, which the
    // indexing below relies on.
    QImage small(16, 16, QImage::Format_RGBA8888_Premultiplied);
    if (small.isNull())
        return defaultTint();
    // A new QImage is uninitialised, and transparent parts of the artwork would let that show
    // through.
    small.fill(Qt::transparent);
    {
        QPainter painter(&small);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, 16, 16), image);
    }
    double sums[3] = {0, 0, 0};
    int counted = 0;
    for (int y = 0; y < 16; ++y) {
        const uchar *row = small.constScanLine(y);
        for (int x = 0; x < 16; ++x) {
            const uchar *px = row + x * 4;
            const int r = px[0], g = px[1], b = px[2], a = px[3];
            const int high = std::max({r, g, b});
            const int low = std::min({r, g, b});
            // Leaves out greys, near-blacks and see-through pixels: (200, 180, 178) has a spread
            // of 22 and is skipped, (200, 100, 50) counts.
            if (high - low > 25 && high > 60 && a > 200) {
                sums[0] += r;
                sums[1] += g;
                sums[2] += b;
                ++counted;
            }
        }
    }
    // With 8 or fewer of the 256 pixels left the tint is a neutral light grey. This also keeps the
    // divisions below from dividing by zero.
    if (counted <= 8)
        return QColor::fromRgbF(0.83f, 0.83f, 0.83f, 1.0f);
    const double averages[3] = {sums[0] / counted, sums[1] / counted, sums[2] / counted};
    const double top = std::max({averages[0], averages[1], averages[2]});
    // The strongest component becomes 0.93 and the others keep their proportion above a floor of
    // 0.23: averages of 200, 100 and 50 give 0.93, 0.58 and 0.405.
    const auto component = [top](double average) { return float(std::min(1.0, 0.23 + 0.7 * average / top)); };
    return QColor::fromRgbF(component(averages[0]), component(averages[1]), component(averages[2]), 1.0f);
}
