/*
 * Reads and writes desktop switches through GSettings, asking the settings portal over D-Bus first
 * when dark mode is read. read() and write() map a switch to a schema and key, and the Store opens
 * a fresh GSettings object for each access, so none is kept between calls. The constructor picks
 * the bus, schema source and backend, which stay fixed until the destructor lets them go. An
 * absent schema or key ends as none or false.
 */
#include "platform/desktop/DesktopSwitches.h"

// GLib's headers name struct members `signals`, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
// For the in-memory store tests use.
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gsettingsbackend.h>
#pragma pop_macro("signals")

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QUuid>
#include <atomic>
#include <functional>

namespace platform {

namespace {

// Not owned: an installed object must be replaced here before it is destroyed.
std::atomic<DesktopSwitches *> g_installed{nullptr};

// The portal answers at once or not at all; a worker waits at most this long.
constexpr int kPortalTimeoutMs = 1500;

struct Key
{
    const char *schema;
    const char *key;
};

constexpr Key kColorScheme{"org.gnome.desktop.interface", "color-scheme"};
constexpr Key kNightLight{"org.gnome.settings-daemon.plugins.color", "night-light-enabled"};
constexpr Key kTouchpadScroll{"org.gnome.desktop.peripherals.touchpad", "natural-scroll"};
constexpr Key kMouseScroll{"org.gnome.desktop.peripherals.mouse", "natural-scroll"};

} // namespace

// The schemas to look keys up in and, for tests, a store of their own.
struct LinuxDesktopSwitches::Store
{
    GSettingsSchemaSource *source = nullptr;
    GSettingsBackend *backend = nullptr;

    // Either member may still be null, which g_object_unref does not accept.
    ~Store()
    {
        if (source)
            g_settings_schema_source_unref(source);
        if (backend)
            g_object_unref(backend);
    }

    // The settings holding `key`; null when its schema or the key is not
    // installed. The caller unrefs it.
    GSettings *open(const Key &key) const
    {
        if (!source)
            return nullptr;
        // TRUE also searches the parent sources, such as the system's behind the user's.
        GSettingsSchema *schema = g_settings_schema_source_lookup(source, key.schema, TRUE);
        if (!schema)
            return nullptr;
        GSettings *settings = nullptr;
        // Checked first because GLib aborts the process when a key missing from the schema is
        // read. A null backend selects GLib's default one.
        if (g_settings_schema_has_key(schema, key.key))
            settings = g_settings_new_full(schema, backend, nullptr);
        // The settings object keeps its own reference to the schema, so this one can go.
        g_settings_schema_unref(schema);
        return settings;
    }

    std::optional<bool> readBool(const Key &key) const
    {
        GSettings *settings = open(key);
        if (!settings)
            return std::nullopt;
        const bool value = g_settings_get_boolean(settings, key.key);
        g_object_unref(settings);
        return value;
    }

    std::optional<QString> readString(const Key &key) const
    {
        GSettings *settings = open(key);
        if (!settings)
            return std::nullopt;
        // The caller owns the returned string; fromUtf8 copies it before it is freed.
        gchar *value = g_settings_get_string(settings, key.key);
        const QString text = QString::fromUtf8(value);
        g_free(value);
        g_object_unref(settings);
        return text;
    }

    // Writes and waits until the store has it.
    bool write(const Key &key, const std::function<gboolean(GSettings *)> &set) const
    {
        GSettings *settings = open(key);
        if (!settings)
            return false;
        // The setter answers false for a key that is not writable. True means the change was
        // accepted, which can precede its storage, hence the sync.
        const bool done = set(settings);
        g_settings_sync();
        g_object_unref(settings);
        return done;
    }
};

DesktopSwitches &DesktopSwitches::shared()
{
    if (DesktopSwitches *installed = g_installed.load())
        return *installed;
    // Built on the first call that finds nothing installed, so a test that installs its own
    // switches beforehand does not touch the real desktop.
    static LinuxDesktopSwitches host;
    return host;
}

void DesktopSwitches::install(DesktopSwitches *switches)
{
    g_installed.store(switches);
}

LinuxDesktopSwitches::LinuxDesktopSwitches()
    : LinuxDesktopSwitches(Places{})
{
}

LinuxDesktopSwitches::LinuxDesktopSwitches(const Places &places)
    : m_places(places)
    , m_store(new Store)
{
    if (!places.busAddress.isEmpty()) {
        // Qt keeps connections in a process-wide table by name. A unique name stops one instance's
        // destructor from closing another's bus; an empty name stands for the shared session bus.
        m_connection = QStringLiteral("vesk-desktop-switches-") + QUuid::createUuid().toString(QUuid::Id128);
        QDBusConnection::connectToBus(places.busAddress, m_connection);
    }
    if (places.schemaFolder.isEmpty()) {
        // The default source is borrowed, so a reference is taken to balance the unref in ~Store.
        // The folder's source below is already owned.
        if (GSettingsSchemaSource *source = g_settings_schema_source_get_default())
            m_store->source = g_settings_schema_source_ref(source);
    } else {
        const QByteArray folder = places.schemaFolder.toLocal8Bit();
        // The null parent keeps the system's schemas out of look-ups. If the folder cannot be
        // loaded the source is null, and open() then finds nothing.
        m_store->source = g_settings_schema_source_new_from_directory(folder.constData(), nullptr, TRUE, nullptr);
    }
    if (places.inMemory)
        m_store->backend = g_memory_settings_backend_new();
}

LinuxDesktopSwitches::~LinuxDesktopSwitches()
{
    delete m_store;
    // Only a private connection is closed; the session bus may be in use elsewhere in the process.
    if (!m_connection.isEmpty())
        QDBusConnection::disconnectFromBus(m_connection);
}

bool LinuxDesktopSwitches::isDarkScheme(uint scheme)
{
    return scheme == 1;
}

std::optional<bool> LinuxDesktopSwitches::portalDark() const
{
    // Constructing by name looks up the connection opened earlier; if that attempt failed,
    // isConnected() tells so.
    QDBusConnection bus = m_connection.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(m_connection);
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    const QDBusMessage reply = bus.call(call, QDBus::Block, kPortalTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    // Read wraps the value in a second variant; its newer forms do not.
    QVariant value = reply.arguments().constFirst();
    // Unwraps any depth: a variant holding a variant holding 1 takes two rounds, and a bare 1
    // takes none.
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    // A value that is no number counts as no answer, so read() falls back instead of taking the 0
    // as "not dark".
    if (!ok)
        return std::nullopt;
    return isDarkScheme(scheme);
}

std::optional<bool> LinuxDesktopSwitches::read(Switch which) const
{
    switch (which) {
    case Switch::darkMode:
        // Tests whether the portal answered, not what it said: scheme 2 gives an engaged false,
        // which is returned without consulting GSettings.
        if (const std::optional<bool> dark = portalDark())
            return dark;
        if (const std::optional<QString> scheme = m_store->readString(kColorScheme))
            return *scheme == QLatin1String("prefer-dark");
        return std::nullopt;
    case Switch::nightLight:
        return m_store->readBool(kNightLight);
    case Switch::ambientColor:
        return std::nullopt;
    case Switch::naturalScroll:
        return m_store->readBool(kTouchpadScroll);
    }
    return std::nullopt;
}

bool LinuxDesktopSwitches::write(Switch which, bool on)
{
    // Builds the setter that Store::write runs on the opened settings. The key is captured by copy
    // because the returned closure outlives this call's parameter.
    const auto setBool = [on](const Key &key) {
        return [on, key](GSettings *settings) { return g_settings_set_boolean(settings, key.key, on); };
    };
    switch (which) {
    case Switch::darkMode:
        return m_store->write(kColorScheme, [on](GSettings *settings) {
            // Switching off stores "default", which the GSettings fallback in read() reports as
            // false.
            return g_settings_set_string(settings, kColorScheme.key, on ? "prefer-dark" : "default");
        });
    case Switch::nightLight:
        return m_store->write(kNightLight, setBool(kNightLight));
    case Switch::ambientColor:
        return false;
    case Switch::naturalScroll: {
        // The touchpad decides what is read back; a mouse follows when its
        // schema is there.
        const bool touchpad = m_store->write(kTouchpadScroll, setBool(kTouchpadScroll));
        // The result is dropped so that a missing mouse schema does not turn a successful touchpad
        // write into a failure.
        m_store->write(kMouseScroll, setBool(kMouseScroll));
        return touchpad;
    }
    }
    return false;
}

} // namespace platform
