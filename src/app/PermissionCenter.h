#pragma once

#include <QFuture>
#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>
#include <functional>

namespace platform {
class LoginItem;
class NotificationAuthorization;
} // namespace platform

// The one shared record of the three grants the application works best with:
// Full Disk Access, permission to post notifications and the login item. It
// re-reads them on request (it does not watch the system), asks for the
// notification permission, and holds the first-run flag "permissionsOnboarded".
// Main thread only.
class PermissionCenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool fda READ fda NOTIFY fdaChanged)
    Q_PROPERTY(int notifications READ notifications NOTIFY notificationsChanged)
    Q_PROPERTY(bool loginItem READ loginItem NOTIFY loginItemChanged)
    Q_PROPERTY(bool allGranted READ allGranted NOTIFY allGrantedChanged)
    Q_PROPERTY(bool onboarded READ onboarded WRITE setOnboarded NOTIFY onboardedChanged)
    // One line per permission ("fda", "notifications", "loginItem") whose
    // action could not be carried out on this system.
    Q_PROPERTY(QVariantMap notes READ notes NOTIFY notesChanged)

public:
    struct Services
    {
        std::function<bool()> probeFullDiskAccess;
        // Where a fresh answer of the Full Disk Access test goes (the scanners' flag).
        std::function<void(bool)> publishFullDiskAccess;
        platform::NotificationAuthorization *notifications = nullptr;
        platform::LoginItem *loginItem = nullptr;
        std::function<bool()> runsFromAppBundle;
        std::function<bool(const QString &)> openSystemSettings;
        // The window's "open the Full Disk Access pane"; false when this
        // system has none.
        std::function<bool()> openFullDiskAccessSettings;
    };

    explicit PermissionCenter(Services services, QObject *parent = nullptr);
    ~PermissionCenter() override;

    static PermissionCenter &shared();
    static PermissionCenter *create(QQmlEngine *, QJSEngine *);
    // The product's services on this host.
    static Services systemServices();
    // The folder the desktop's autostart entries live in.
    static QString autostartFolder();

    bool fda() const { return m_fda; }
    int notifications() const { return m_notifications; }
    bool loginItem() const { return m_loginItem; }
    bool allGranted() const { return m_fda && m_notifications == 2 && m_loginItem; }
    bool onboarded() const;
    QVariantMap notes() const;
    void setOnboarded(bool done);

    // Re-reads all three off the GUI thread; `refreshed` follows when the
    // answers are in (the notification status may arrive a little later).
    // The constructor starts one.
    Q_INVOKABLE void refresh();
    // Whether a refresh's probe is still running.
    bool probing() const;
    // Asks for permission the first time; afterwards opens the system's
    // notification settings, or notes that there are none. Refreshes when done.
    Q_INVOKABLE void requestNotifications();
    // Registers (true) or unregisters (false) the login item; false on error.
    Q_INVOKABLE bool updateLoginItem(bool enabled);
    // Reads the login item's status again and answers it.
    bool refreshLoginItem();
    // The first-run page's "Enable": register, drop any error, refresh.
    Q_INVOKABLE void enableLoginItem();
    // Opens the Full Disk Access pane, or notes that this system has none.
    Q_INVOKABLE void openFullDiskAccessSettings();

signals:
    void fdaChanged();
    void notificationsChanged();
    void loginItemChanged();
    void allGrantedChanged();
    void onboardedChanged();
    void notesChanged();
    void refreshed();

private:
    void setFda(bool value);
    void setNotifications(int value);
    void setLoginItem(bool value);
    bool readLoginItem() const;
    struct Probe
    {
        bool fda = false;
        bool loginItem = false;
    };
    void applyProbe(const Probe &probe);
    // A note is kept as the way to write it, so that it follows the language.
    using NoteText = std::function<QString()>;
    void setNote(const QString &key, NoteText text);

    Services m_services;
    bool m_fda = false;
    int m_notifications = 0;
    bool m_loginItem = false;
    QMap<QString, NoteText> m_notes;
    int m_probeGeneration = 0;
    QFuture<void> m_probe;
};
