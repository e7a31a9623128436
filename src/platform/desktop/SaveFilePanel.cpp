/*
 * Asks the desktop portal for a save location and turns its reply into a local path. The exchange
 * has two stages: the SaveFile call returns at once with a request handle, and the user's choice
 * comes later as a Response signal on that request's path. A `PortalResponse` object lives for the
 * length of one request, holds the caller's answer and deletes itself once it has been given. The
 * streaming operators give the filter types their D-Bus form.
 */
#include "platform/desktop/SaveFilePanel.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QList>
#include <QObject>
#include <QUrl>
#include <QUuid>
#include <atomic>

namespace {

// One filter of the portal's chooser: a name and its glob patterns (kind 0).
struct PortalFilter
{
    QString name;
    QList<QPair<uint, QString>> patterns;
};
using PortalFilters = QList<PortalFilter>;

} // namespace

Q_DECLARE_METATYPE(PortalFilter)
Q_DECLARE_METATYPE(PortalFilters)

namespace {

// Writes the D-Bus type (sa(us)). The name "PNG image" with the pattern "*.png" becomes ("PNG
// image", [(0, "*.png")]).
QDBusArgument &operator<<(QDBusArgument &arg, const PortalFilter &filter)
{
    arg.beginStructure();
    arg << filter.name;
    // The element type is given up front because the array needs a signature even when it holds no
    // patterns.
    arg.beginArray(qMetaTypeId<QPair<uint, QString>>());
    for (const auto &pattern : filter.patterns) {
        arg.beginStructure();
        arg << pattern.first << pattern.second;
        arg.endStructure();
    }
    arg.endArray();
    arg.endStructure();
    return arg;
}

// Must read the fields in the order the writer puts them; registering the type with D-Bus needs
// both operators.
const QDBusArgument &operator>>(const QDBusArgument &arg, PortalFilter &filter)
{
    arg.beginStructure();
    arg >> filter.name;
    arg.beginArray();
    // Drops earlier patterns, so reading into a used filter replaces its contents instead of
    // adding to them.
    filter.patterns.clear();
    while (!arg.atEnd()) {
        QPair<uint, QString> pattern;
        arg.beginStructure();
        arg >> pattern.first >> pattern.second;
        arg.endStructure();
        filter.patterns.append(pattern);
    }
    arg.endArray();
    arg.endStructure();
    return arg;
}

std::atomic<const platform::SaveFilePanel *> installed{nullptr};

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// Waits for the portal's Response to one request and answers once.
class PortalResponse : public QObject
{
    Q_OBJECT
public:
    explicit PortalResponse(platform::SaveFilePanel::Answer answer)
        : m_answer(std::move(answer))
    {
    }

    void finish(const std::optional<QString> &path, bool unavailable = false)
    {
        if (m_done)
            return;
        // Set before the answer runs, so a second call, even one made from within the answer,
        // returns early.
        m_done = true;
        m_answer(path, unavailable);
        // Deferred because this runs inside a slot or callback still using the object.
        deleteLater();
    }

public slots:
    void response(uint code, const QVariantMap &results)
    {
        const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
        // A non-zero code means the user cancelled or the dialog ended otherwise; `unavailable`
        // stays false, since a chooser was there.
        if (code != 0 || uris.isEmpty()) {
            finish(std::nullopt);
            return;
        }
        const QUrl url(uris.first());
        finish(url.isLocalFile() ? std::optional<QString>(url.toLocalFile()) : std::nullopt);
    }

private:
    platform::SaveFilePanel::Answer m_answer;
    bool m_done = false;
};

} // namespace

namespace platform {

void SaveFilePanel::ask(const Request &request, Answer answer) const
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        answer(std::nullopt, true);
        return;
    }
    // The static initialiser runs once per process. The pair, the filter and the list must all be
    // registered before the options below can be marshalled.
    static const bool registered = [] {
        qDBusRegisterMetaType<QPair<uint, QString>>();
        qDBusRegisterMetaType<PortalFilter>();
        qDBusRegisterMetaType<PortalFilters>();
        return true;
    }();
    Q_UNUSED(registered);

    // The portal answers on a request object whose path it derives from our
    // bus name and a token we choose; listen there before asking.
    const QString token = QStringLiteral("vesk") + QUuid::createUuid().toString(QUuid::Id128);
    // A bus name of ":1.42" loses its colon and becomes "1_42", giving ".../request/1_42/vesk"
    // followed by 32 hexadecimal digits. The token must be the one sent as `handle_token`, or the
    // Response would arrive on another path.
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString requestPath = kPortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
    auto *pending = new PortalResponse(std::move(answer));
    // Subscribed before the call goes out, so a quick Response cannot be missed.
    bus.connect(kPortal, requestPath, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"),
                pending, SLOT(response(uint, QVariantMap)));

    const PortalFilter filter{request.typeName, {{0u, request.pattern}}};
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("current_name"), request.proposedName);
    options.insert(QStringLiteral("filters"), QVariant::fromValue(PortalFilters{filter}));
    // The portal expects the current filter to equal an entry of `filters`, so both come from the
    // same value.
    options.insert(QStringLiteral("current_filter"), QVariant::fromValue(filter));
    QDBusMessage call = QDBusMessage::createMethodCall(
        kPortal, kPortalPath, QStringLiteral("org.freedesktop.portal.FileChooser"), QStringLiteral("SaveFile"));
    // The empty string is the parent window identifier: the dialog is tied to no window.
    call << QString() << request.title << options;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), pending);
    // A successful reply only confirms the request, so `pending` lives on until the Response. On
    // an error `finish` merely schedules its deletion, which keeps the child watcher `w` valid for
    // the line after.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, pending, [pending](QDBusPendingCallWatcher *w) {
        // No chooser on the bus: nothing to save to.
        if (QDBusPendingReply<QDBusObjectPath>(*w).isError())
            pending->finish(std::nullopt, true);
        w->deleteLater();
    });
}

const SaveFilePanel &SaveFilePanel::shared()
{
    static const SaveFilePanel desktop;
    const SaveFilePanel *override = installed.load();
    return override ? *override : desktop;
}

void SaveFilePanel::install(const SaveFilePanel *panel)
{
    installed.store(panel);
}

} // namespace platform

#include "SaveFilePanel.moc"
