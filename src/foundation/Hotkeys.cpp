/*
 * Keeps shortcuts as JSON text plus a list of cleared actions, and mirrors them into the desktop's
 * hot-key service. A change runs from setBinding() through save() to registerAll(), which reads
 * the stored state back through bindings() instead of using the map it was given. Presses return
 * through a queued signal to dispatch(), where the identifier alone tells a permanent key from a
 * temporary one. Permanent keys need installHandler() as well as registerAll();
 * registerTemporary() installs the handler itself.
 */
#include "foundation/Hotkeys.h"

#include "foundation/Defaults.h"
#include "platform/windows/GlobalHotkeys.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace {
const QString kKey = QStringLiteral("hotkeys");
const QString kClearedKey = QStringLiteral("hotkeysCleared");
} // namespace

Hotkeys::Hotkeys(platform::GlobalHotkeys &service, QObject *parent)
    : QObject(parent)
    , m_service(service)
{
}

Hotkeys::~Hotkeys()
{
    for (const int position : std::as_const(m_registered))
        m_service.unregisterKey(quint32(position));
    for (auto it = m_temporary.cbegin(); it != m_temporary.cend(); ++it)
        m_service.unregisterKey(it.key());
}

Hotkeys &Hotkeys::shared()
{
    // Never deleted, so its destructor does not run at exit. Whichever thread asks first builds
    // it; the move to the application's thread makes queued presses arrive there.
    static Hotkeys *instance = [] {
        auto *hotkeys = new Hotkeys(platform::GlobalHotkeys::system());
        if (QCoreApplication *app = QCoreApplication::instance())
            hotkeys->moveToThread(app->thread());
        return hotkeys;
    }();
    return *instance;
}

const Hotkeys::Bindings &Hotkeys::defaults()
{
    static const Bindings defaults{
        {HotkeyAction::openVesk, {17, KeyCombo::option | KeyCombo::command, QStringLiteral("⌥⌘T")}},
        {HotkeyAction::palette, {40, KeyCombo::option | KeyCombo::command, QStringLiteral("⌥⌘K")}},
        {HotkeyAction::clipboard, {9, KeyCombo::control | KeyCombo::command, QStringLiteral("⌃⌘V")}},
    };
    return defaults;
}

Hotkeys::Bindings Hotkeys::bindings() const
{
    const Defaults &d = Defaults::shared();
    const std::optional<QByteArray> data = d.dataValue(kKey);
    if (!data)
        return defaults();
    const QJsonDocument doc = QJsonDocument::fromJson(*data);
    if (!doc.isObject())
        return defaults();
    Bindings result;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::optional<KeyCombo> combo = KeyCombo::fromJson(it.value());
        if (!combo)
            return defaults(); // one undecodable value spoils the whole map
        if (const std::optional<HotkeyAction> action = HotkeyAction::fromRawValue(it.key()))
            result.insert(*action, *combo);
    }
    const QStringList cleared = d.stringArray(kClearedKey).value_or(QStringList());
    for (auto it = defaults().cbegin(); it != defaults().cend(); ++it) {
        // With ⌥⌘K stored for lockScreen, the palette default counts as taken and stays out, so it
        // does not compete for the same keys.
        const bool taken = std::find(result.cbegin(), result.cend(), it.value()) != result.cend();
        if (!result.contains(it.key()) && !cleared.contains(HotkeyAction(it.key()).rawValue()) && !taken)
            result.insert(it.key(), it.value());
    }
    return result;
}

void Hotkeys::setBinding(const std::optional<KeyCombo> &combo, HotkeyAction action)
{
    Bindings result = bindings();
    QStringList cleared = Defaults::shared().stringArray(kClearedKey).value_or(QStringList());
    if (combo) {
        // The combination leaves its earlier holder, which is not marked as cleared, so that
        // action's default can come back once its own combination is free.
        result.removeIf([&combo](Bindings::iterator entry) { return entry.value() == *combo; });
        result.insert(action, *combo);
        cleared.removeAll(action.rawValue());
    } else {
        result.remove(action);
        if (!cleared.contains(action.rawValue()))
            cleared.append(action.rawValue());
    }
    // Stored before save(), whose registerAll() reads this list; otherwise a default cleared just
    // now would be registered again.
    Defaults::shared().setValue(kClearedKey, cleared);
    save(result);
}

void Hotkeys::save(const Bindings &bindings)
{
    QJsonObject object;
    for (auto it = bindings.cbegin(); it != bindings.cend(); ++it)
        object.insert(HotkeyAction(it.key()).rawValue(), it.value().toJson());
    Defaults::shared().setValue(kKey, QJsonDocument(object).toJson(QJsonDocument::Compact));
    // Slots connected directly run before the new registration, so registeredActions() still gives
    // the earlier set there.
    emit bindingsChanged();
    registerAll();
}

void Hotkeys::installHandler()
{
    if (m_handlerInstalled)
        return;
    m_handlerInstalled = true;
    // The press is handled on a later turn of the main loop, never inside the
    // service's event reading.
    connect(&m_service, &platform::GlobalHotkeys::pressed, this, &Hotkeys::dispatch, Qt::QueuedConnection);
}

void Hotkeys::registerAll()
{
    for (const int position : std::as_const(m_registered))
        m_service.unregisterKey(quint32(position));
    m_registered.clear();
    // A binding changed during a pause is stored but not registered until the last resume.
    if (m_recordingPauses > 0)
        return;
    const Bindings current = bindings();
    for (const HotkeyAction action : HotkeyAction::allCases()) {
        const auto found = current.constFind(action);
        if (found == current.constEnd())
            continue;
        if (m_service.registerKey(quint32(action.position()), found->keyCode, found->carbonMods))
            m_registered.insert(action.position());
    }
}

void Hotkeys::pauseForRecording()
{
    // Pauses nest: two pauses and two resumes count 1, 2, 1, 0, and only the first and the last
    // step touch the service.
    if (++m_recordingPauses == 1)
        registerAll();
}

void Hotkeys::resumeAfterRecording()
{
    // A resume without a pause leaves the count at zero.
    if (m_recordingPauses > 0 && --m_recordingPauses == 0)
        registerAll();
}

QList<HotkeyAction> Hotkeys::registeredActions() const
{
    QList<HotkeyAction> actions;
    for (const HotkeyAction action : HotkeyAction::allCases()) {
        if (m_registered.contains(action.position()))
            actions << action;
    }
    return actions;
}

std::optional<quint32> Hotkeys::registerTemporary(quint32 keyCode, quint32 carbonMods, std::function<void()> action)
{
    installHandler();
    // A press still queued for a withdrawn key thus finds no closure instead of a newer one.
    const quint32 id = m_nextTemporaryID++; // never reused
    if (!m_service.registerKey(id, keyCode, carbonMods))
        return std::nullopt;
    m_temporary.insert(id, std::move(action));
    return id;
}

void Hotkeys::unregisterTemporary(std::optional<quint32> id)
{
    if (!id || !m_temporary.remove(*id))
        return;
    m_service.unregisterKey(*id);
}

void Hotkeys::dispatch(quint32 id)
{
    if (const auto found = m_temporary.constFind(id); found != m_temporary.constEnd()) {
        // A copy, because the closure may withdraw its own key, which would destroy the stored one
        // while it runs.
        const std::function<void()> action = *found;
        action();
    } else if (id < quint32(HotkeyAction::count)) {
        // Identifiers below 9 are positions: 3 becomes quickClean.
        emit actionPressed(HotkeyAction(HotkeyAction::Value(id)));
    }
}

#include "moc_Hotkeys.cpp"
