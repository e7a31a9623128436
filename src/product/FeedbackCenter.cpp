/*
 * Sends the user's feedback to a back end and keeps the list of what was sent, with the replies,
 * for the interface. Sending and fetching both go through callRPC(), which reports exactly one
 * kind of result, the answer's bytes or an error. The stored identifiers decide what refresh()
 * asks for and in which order merge() lists it; setItems() then tells the interface, and
 * saveCache() keeps a copy for the next start. A successful submit() adds its record locally
 * before it refreshes, so the list does not depend on that fetch. Unread replies are those whose
 * key is not in m_seen.
 */
#include "product/FeedbackCenter.h"

#include "FeedbackBackend.h"
#include "foundation/AppVersion.h"
#include "foundation/Clock.h"
#include "foundation/CoreSettings.h"
#include "foundation/Lang.h"
#include "foundation/Setting.h"
#include "foundation/Telemetry.h"
#include "platform/sensors/MachineFacts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QTextBoundaryFinder>
#include <QUrl>

namespace {

// Identifiers of submitted feedback, newest first, at most 20.
const Setting<QStringList> feedbackIDs{"feedbackIDs", {}};
// The last fetched list, as a JSON array of records.
const Setting<QByteArray> feedbackCache{"feedbackCache", {}};
// Reply keys the user has seen.
const Setting<QStringList> feedbackSeenReplies{"feedbackSeenReplies", {}};

// 15,000 milliseconds, the unit setTransferTimeout() takes.
constexpr int requestTimeoutMs = 15 * 1000;
// Twenty records of 2,000 characters with their replies are far below this;
// an answer that runs past it is no answer of the back end, and is not kept
// in memory.
constexpr qint64 answerLimit = 4 * 1024 * 1024;

// Not owned; when set, shared() returns it in place of the process-wide instance.
FeedbackCenter *installedCenter = nullptr;

// A missing or unreadable date gives an empty text. Otherwise it is shown in local time: 15:05
// reads "3:05 PM" in English and "15:05" in Chinese.
QString dateText(const std::optional<QString> &text)
{
    const std::optional<QDateTime> date = FeedbackItem::parseDate(text);
    if (!date)
        return {};
    const QLocale locale(Lang::isEnglish() ? QLocale::English : QLocale::Chinese,
                         Lang::isEnglish() ? QLocale::UnitedStates : QLocale::China);
    return locale.toString(date->toLocalTime(), Lang::isEnglish() ? QStringLiteral("MMM d, yyyy, h:mm AP")
                                                                  : QStringLiteral("yyyy年M月d日 HH:mm"));
}

} // namespace

// The three values are string literals put in at compile time, so the build has to define these
// macros.
FeedbackCenter::Settings FeedbackCenter::productSettings()
{
    Settings settings;
    settings.address = QStringLiteral(VESK_FEEDBACK_ADDRESS);
    settings.key = QByteArrayLiteral(VESK_FEEDBACK_KEY);
    settings.contactHandle = QStringLiteral(VESK_FEEDBACK_CONTACT);
    return settings;
}

FeedbackCenter::FeedbackCenter(QObject *parent)
    : FeedbackCenter(productSettings(), parent)
{
}

// Fills the members directly, without signals, as nothing can be connected to them yet. The cached
// list is there before any request is made.
FeedbackCenter::FeedbackCenter(Settings settings, QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settings))
{
    const QStringList seen = feedbackSeenReplies.get();
    m_seen = QSet<QString>(seen.begin(), seen.end());
    // A local copy that cannot be read is ignored; the next refresh or
    // submission writes a new one.
    if (const std::optional<QByteArray> cache = feedbackCache.stored())
        if (std::optional<QList<FeedbackItem>> items = FeedbackItem::decodeList(*cache))
            m_items = std::move(*items);
}

FeedbackCenter::~FeedbackCenter() = default;

FeedbackCenter &FeedbackCenter::shared()
{
    if (installedCenter)
        return *installedCenter;
    // Lives as long as the process.
    static FeedbackCenter *instance = new FeedbackCenter(productSettings());
    return *instance;
}

void FeedbackCenter::install(FeedbackCenter *center)
{
    installedCenter = center;
}

// The QML engine would otherwise take ownership of the object it is given and delete it, while
// shared() goes on handing it out to C++ code.
FeedbackCenter *FeedbackCenter::create(QQmlEngine *, QJSEngine *)
{
    FeedbackCenter *center = &shared();
    QJSEngine::setObjectOwnership(center, QJSEngine::CppOwnership);
    return center;
}

void FeedbackCenter::setShowSheet(bool show)
{
    if (m_showSheet == show)
        return;
    m_showSheet = show;
    emit showSheetChanged();
}

void FeedbackCenter::openSheet()
{
    setShowSheet(true);
    Telemetry::trackOnMain(QStringLiteral("feedback_open"));
}

// The one place where m_items changes after construction. An equal list emits nothing, so a
// refresh without news does not rebuild the interface.
void FeedbackCenter::setItems(QList<FeedbackItem> items)
{
    if (m_items == items)
        return;
    // Counted before the list is replaced, because the count is worked out from m_items and the
    // old value is needed for the comparison below.
    const int unread = unreadReplies();
    m_items = std::move(items);
    emit itemsChanged();
    if (unreadReplies() != unread)
        emit unreadRepliesChanged();
}

void FeedbackCenter::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void FeedbackCenter::setLoadFailed(bool failed)
{
    if (m_loadFailed == failed)
        return;
    m_loadFailed = failed;
    emit loadFailedChanged();
}

// Builds one map for each record, with every key present: a missing field becomes an empty text. A
// kind that is not recognized gets an empty badge but keeps its row.
QVariantList FeedbackCenter::rows() const
{
    QVariantList rows;
    for (const FeedbackItem &item : m_items) {
        const std::optional<FeedbackKind> kind = FeedbackKinds::fromRaw(item.kind.value_or(QString()));
        rows.append(QVariantMap{
            {QStringLiteral("id"), item.id},
            {QStringLiteral("badge"), kind ? FeedbackKinds::label(*kind) : QString()},
            {QStringLiteral("date"), dateText(item.created_at)},
            {QStringLiteral("content"), item.content.value_or(QString())},
            {QStringLiteral("hasReply"), item.hasReply()},
            {QStringLiteral("reply"), item.reply.value_or(QString())},
            {QStringLiteral("replyDate"), dateText(item.replied_at)},
        });
    }
    return rows;
}

// Worked out anew at each call from the list and m_seen, so whoever changes either has to emit
// unreadRepliesChanged.
int FeedbackCenter::unreadReplies() const
{
    int count = 0;
    for (const FeedbackItem &item : m_items)
        if (item.hasReply() && !m_seen.contains(item.replyKey()))
            ++count;
    return count;
}

// Adds the keys of the listed replies to m_seen and drops those no longer listed. With a and b
// seen and replies b and c listed, the set becomes a, b, c and then b, c.
void FeedbackCenter::markRepliesSeen()
{
    QSet<QString> keys;
    for (const FeedbackItem &item : m_items)
        if (item.hasReply())
            keys.insert(item.replyKey());
    // Tests for a subset: with each listed reply already seen, nothing is written or emitted. Old
    // keys then stay until a new reply comes.
    if (m_seen.contains(keys))
        return;
    m_seen.unite(keys);
    // Keys of replies no longer listed go.
    QSet<QString> current;
    // Takes the key of each record, with or without a reply; this set only decides what may stay
    // and adds nothing to m_seen.
    for (const FeedbackItem &item : m_items)
        current.insert(item.replyKey());
    m_seen.intersect(current);
    feedbackSeenReplies.set(QStringList(m_seen.begin(), m_seen.end()));
    emit unreadRepliesChanged();
}

QStringList FeedbackCenter::storedIDs()
{
    return feedbackIDs.get();
}

// Writes m_items as it stands, so it has to come after setItems().
void FeedbackCenter::saveCache()
{
    feedbackCache.set(FeedbackItem::encodeList(m_items));
}

QString FeedbackCenter::versionText() const
{
    return AppVersion::fullText();
}

QString FeedbackCenter::deviceLine() const
{
    // The machine's facts are read once and the finished line is kept for later calls.
    if (m_deviceLine.isEmpty()) {
        const platform::MachineFacts facts(m_settings.machineRoot);
        const platform::SystemRelease system = facts.systemRelease();
        QStringList machine;
        // Unknown parts are left out, so the join leaves no stray spaces.
        for (const QString &part : {facts.modelID(), facts.chip()})
            if (!part.isEmpty())
                machine << part;
        m_deviceLine = QStringLiteral("Pemmo ") + AppVersion::fullText() + QStringLiteral("; ")
                       + QStringList{system.name, system.version}.join(u' ').trimmed() + QStringLiteral("; ")
                       + machine.join(u' ');
    }
    return m_deviceLine;
}

// Counts characters as a reader sees them, so the cut never splits an emoji or a letter from its
// accent. A text with fewer characters than `count` is returned whole; a count of 0 gives an empty
// text.
QString FeedbackCenter::firstCharacters(const QString &text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    while (seen < count) {
        // A negative result means the end was passed before `count` characters were found.
        if (finder.toNextBoundary() < 0)
            return text;
        ++seen;
    }
    return text.left(finder.position());
}

// Counts by the same boundaries as firstCharacters(), so a length shown to the user agrees with
// where the text is cut.
int FeedbackCenter::characterCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // An empty text counts as 0: a boundary at position 0 is not a character.
    while (finder.toNextBoundary() >= 0 && finder.position() > 0)
        ++count;
    return count;
}

// Created at the first request and owned by the center, which deletes it as its child.
QNetworkAccessManager &FeedbackCenter::network()
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    return *m_network;
}

// Posts `body` as JSON and hands `done` either the bytes of a 2xx answer or an error. `done` never
// runs before this method returns, even when the address is refused, so callers may finish setting
// their state after the call.
void FeedbackCenter::callRPC(const QString &function, const QJsonObject &body, std::function<void(Answer)> done)
{
    // Only a secure address of the back end is ever used; with none set
    // nothing leaves the machine.
    const QUrl url(m_settings.address + QStringLiteral("/rest/v1/rpc/") + function, QUrl::StrictMode);
    if (m_settings.address.isEmpty() || !url.isValid() || url.scheme() != QLatin1String("https")
        || url.host().isEmpty()) {
        // Queued so that a refusal arrives as late as a network answer would. With the center as
        // its context, the call is dropped if the center is deleted first.
        QMetaObject::invokeMethod(
            this, [done = std::move(done)] { done(FeedbackError::network()); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(requestTimeoutMs);
    request.setRawHeader("apikey", m_settings.key);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply *reply = network().post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received) {
        // The property marks the reply for the finished handler and keeps abort() from being
        // called twice.
        if (received > answerLimit && !reply->property("oversized").toBool()) {
            // Set before abort(), which emits finished while it runs; the handler there must
            // already find the mark.
            reply->setProperty("oversized", true);
            reply->abort();
        }
    });
    // Tied to the center, so `done` is not called once the center is gone.
    connect(reply, &QNetworkReply::finished, this, [reply, done = std::move(done)] {
        // The reply is deleted only when control is back in the event loop, so it can still be
        // read below.
        reply->deleteLater();
        if (reply->property("oversized").toBool()) {
            done(FeedbackError::network());
            return;
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) {
            // No answer at all: the transport's own error is not shown.
            done(reply->error() == QNetworkReply::NoError ? Answer(FeedbackError::server(0))
                                                          : Answer(FeedbackError::network()));
            return;
        }
        const int code = status.toInt();
        // Only 200 to 299 count as success; for any other status the body is ignored and the code
        // is passed on.
        if (code < 200 || code > 299) {
            done(FeedbackError::server(code));
            return;
        }
        done(reply->readAll());
    });
}

void FeedbackCenter::refresh(bool force)
{
    refresh(force, {});
}

// Fetches the records of the stored identifiers. Without identifiers, while another fetch runs, or
// with network features off and `force` not set, it sends nothing and runs `done` at once. `done`
// does not say whether the fetch succeeded; m_loadFailed does.
void FeedbackCenter::refresh(bool force, std::function<void()> done)
{
    const QStringList ids = storedIDs();
    if (ids.isEmpty() || m_loading || (!force && !CoreSettings::networkFeatures.get())) {
        if (done)
            done();
        return;
    }
    // Set before the request and cleared in its answer, so a second call in between sends nothing.
    setLoading(true);
    const QJsonObject body{{QStringLiteral("p_ids"), QJsonArray::fromStringList(ids.mid(0, maxIDs))}};
    callRPC(QStringLiteral("pemmo_my_feedback"), body,
            [self = QPointer<FeedbackCenter>(this), ids, done = std::move(done)](Answer answer) {
                if (!self)
                    return;
                std::optional<QList<FeedbackItem>> fetched;
                if (const auto *bytes = std::get_if<QByteArray>(&answer))
                    fetched = FeedbackItem::decodeList(*bytes);
                // An error and an answer that cannot be decoded are treated alike: the list and
                // the cache stay as they were, and only the failure is shown.
                if (!fetched) {
                    self->setLoadFailed(true);
                } else {
                    self->merge(ids, *fetched);
                    self->setLoadFailed(false);
                    self->saveCache();
                }
                // Cleared before `done` runs, so that `done` may start another refresh.
                self->setLoading(false);
                if (done)
                    done();
            });
}

// In identifier order: the fetched record, else the one shown before.
void FeedbackCenter::merge(const QStringList &ids, const QList<FeedbackItem> &fetched)
{
    // If an identifier comes twice, the first record wins, here and in the map of shown records.
    QHash<QString, FeedbackItem> fresh;
    for (const FeedbackItem &item : fetched)
        if (!fresh.contains(item.id))
            fresh.insert(item.id, item);
    QHash<QString, FeedbackItem> shown;
    for (const FeedbackItem &item : m_items)
        if (!shown.contains(item.id))
            shown.insert(item.id, item);
    QList<FeedbackItem> merged;
    // With identifiers a, b, c, fetched records c and a, and b shown before, the result is a, b,
    // c. An identifier found in neither map gets no row, and a record whose identifier was not in
    // `ids` is dropped.
    for (const QString &id : ids) {
        if (const auto it = fresh.constFind(id); it != fresh.constEnd())
            merged.append(*it);
        else if (const auto old = shown.constFind(id); old != shown.constEnd())
            merged.append(*old);
    }
    setItems(std::move(merged));
}

// Trims and shortens the text, then sends it with the machine's line. `done` gets an error or, on
// success, an empty optional.
void FeedbackCenter::submit(FeedbackKind kind, const QString &content, const QString &contact,
                            std::function<void(std::optional<FeedbackError>)> done)
{
    // Trimmed before the cut, so leading blanks do not use up the limit.
    const QString text = firstCharacters(content.trimmed(), maxContent);
    // A text of blanks only ends here: `done` runs before submit() returns and nothing is sent.
    if (text.isEmpty()) {
        done(FeedbackError::empty());
        return;
    }
    const QJsonObject body{
        {QStringLiteral("p_kind"), FeedbackKinds::rawValue(kind)},
        {QStringLiteral("p_content"), text},
        {QStringLiteral("p_contact"), firstCharacters(contact.trimmed(), maxContact)},
        {QStringLiteral("p_page"), QStringLiteral("app")},
        {QStringLiteral("p_ua"), deviceLine()},
    };
    callRPC(QStringLiteral("pemmo_submit_feedback"), body,
            [self = QPointer<FeedbackCenter>(this), kind, text, done = std::move(done)](Answer answer) {
                // A failed send changes neither the identifiers nor the list, so the user can send
                // the same text again.
                if (const auto *error = std::get_if<FeedbackError>(&answer)) {
                    done(*error);
                    return;
                }
                if (self)
                    self->finishSubmit(kind, text, std::get<QByteArray>(answer), done);
                else
                    done(std::nullopt);
            });
}

// Reads the new record's identifier from the answer, stores it first in the list, shows the record
// at once and then refreshes. From here on `done` is only ever told of success.
void FeedbackCenter::finishSubmit(FeedbackKind kind, const QString &content, const QByteArray &answer,
                                  std::function<void(std::optional<FeedbackError>)> done)
{
    // The identifier as a JSON string, else as bare text.
    QString id;
    // QJsonDocument reads only an array or object at the top level, so the answer is wrapped in
    // brackets: "abc" with its quotes becomes an array of one string. A bare abc does not parse
    // this way and goes to the branch below.
    const QJsonDocument document = QJsonDocument::fromJson("[" + answer + "]");
    if (document.isArray() && document.array().size() == 1 && document.array().at(0).isString()) {
        id = document.array().at(0).toString();
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(answer);
        // Bytes that are not valid UTF-8 leave the identifier empty.
        if (!utf8.hasError()) {
            qsizetype start = 0;
            qsizetype end = decoded.size();
            const auto strip = [](QChar c) { return c == u'"' || c == u' ' || c == u'\n'; };
            // Quotes, spaces and line breaks are taken off both ends only: a bare abc followed by
            // a line break gives abc. The tests against the other end stop the loops on a text
            // made of nothing else.
            while (start < end && strip(decoded.at(start)))
                ++start;
            while (end > start && strip(decoded.at(end - 1)))
                --end;
            id = decoded.mid(start, end - start);
        }
    }
    Telemetry::trackOnMain(QStringLiteral("feedback_submit"),
                           {{QStringLiteral("kind"), FeedbackKinds::rawValue(kind)}});
    // The back end has stored the record even when its identifier cannot be
    // read: the send succeeded, only its replies cannot be fetched. Saying it
    // failed would make the user send it again.
    if (!id.isEmpty()) {
        // The newest goes first, and an older copy of the same identifier is skipped, so b added
        // to a, b, c gives b, a, c. The cut to maxIDs then drops the oldest.
        QStringList ids{id};
        for (const QString &stored : storedIDs())
            if (stored != id)
                ids << stored;
        feedbackIDs.set(ids.mid(0, maxIDs));
        // A stand-by record from what is known here; it has no reply, and merge() replaces it when
        // the back end returns the same identifier.
        FeedbackItem local;
        local.id = id;
        local.created_at = Clock::shared().now().toUTC().toString(Qt::ISODate);
        local.kind = FeedbackKinds::rawValue(kind);
        local.content = content;
        QList<FeedbackItem> items = m_items;
        items.prepend(local);
        setItems(std::move(items));
        saveCache();
    }
    // Forced, so it runs even with network features off. The outcome of this fetch does not matter
    // to `done`, because the feedback itself has already been accepted.
    refresh(true, [done = std::move(done)] { done(std::nullopt); });
}

#include "moc_FeedbackCenter.cpp"
