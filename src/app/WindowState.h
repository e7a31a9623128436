#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariant>
#include <functional>

// The main window's own state: the sheets and overlays it shows, the crash
// report of this launch, and bringing the window back. Lives on the main
// thread for the whole process.
class WindowState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant crash READ crash WRITE setCrash NOTIFY crashChanged)
    Q_PROPERTY(bool showPermissions READ showPermissions WRITE setShowPermissions NOTIFY showPermissionsChanged)
    Q_PROPERTY(bool paletteOpen READ paletteOpen WRITE setPaletteOpen NOTIFY paletteOpenChanged)
    Q_PROPERTY(bool showRelease READ showRelease WRITE setShowRelease NOTIFY showReleaseChanged)
public:
    // Tests build their own; the program uses shared().
    explicit WindowState(QObject *parent = nullptr);

    static WindowState &shared();
    static WindowState *create(QQmlEngine *, QJSEngine *);

    QVariant crash() const { return m_crash; }
    void setCrash(const QVariant &report);
    bool showPermissions() const { return m_showPermissions; }
    void setShowPermissions(bool value);
    bool paletteOpen() const { return m_paletteOpen; }
    // Opening does nothing while the permissions sheet, the busy-apps sheet
    // or the feedback sheet is shown.
    void setPaletteOpen(bool value);
    bool showRelease() const { return m_showRelease; }
    void setShowRelease(bool value);

    // Shows, raises and activates the main window, back on a screen if its
    // display is gone; opens it when it does not exist.
    Q_INVOKABLE void showMainWindow();
    Q_INVOKABLE void openFullDiskAccessSettings();
    // Installed by the root window: opens the main window scene.
    void setOpenMainWindow(std::function<void()> opener) { m_openMainWindow = std::move(opener); }

signals:
    void crashChanged();
    void showPermissionsChanged();
    void paletteOpenChanged();
    void showReleaseChanged();

private:
    QVariant m_crash;
    bool m_showPermissions = false;
    bool m_paletteOpen = false;
    bool m_showRelease = false;
    std::function<void()> m_openMainWindow;
};

// QML's `WindowState` is the shared instance.
struct WindowStateForeign
{
    Q_GADGET
    QML_FOREIGN(WindowState)
    QML_NAMED_ELEMENT(WindowState)
    QML_SINGLETON
public:
    static WindowState *create(QQmlEngine *engine, QJSEngine *js) { return WindowState::create(engine, js); }
};
