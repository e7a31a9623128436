#pragma once

#include <QFuture>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The file managers' context menu that ships with the application, as this
// host registers it: entries in the file managers' own folders that start the
// program "vesk-finder" lying beside "vesk". Without that program the menu
// reads as missing. Both operations read or write files off the GUI thread.
namespace FinderMenu {

enum class Status { enabled, disabled, missing };

QFuture<Status> status();
// Writes the entries (for every file manager) or removes them all.
QFuture<void> setEnabled(bool enabled);

QString rawValue(Status status);

} // namespace FinderMenu

// The Finder-menu page: the status card and its switch.
class FinderMenuModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // "" until the first reading, then "enabled", "disabled" or "missing".
    Q_PROPERTY(QString status READ statusName NOTIFY changed)
    Q_PROPERTY(bool working READ working NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    // False where the host has no extensions pane to open.
    Q_PROPERTY(bool canOpenSystemSettings READ canOpenSystemSettings CONSTANT)
public:
    explicit FinderMenuModel(QObject *parent = nullptr);

    std::optional<FinderMenu::Status> status() const { return m_status; }
    QString statusName() const { return m_status ? FinderMenu::rawValue(*m_status) : QString(); }
    bool working() const { return m_working; }
    QString title() const;
    QString detail() const;

    // Reads the status afresh; the last reading written wins.
    Q_INVOKABLE void refresh();
    // Switches on when the menu is not on, else off; then reads the status
    // back after a short pause, and opens the Extensions settings when a
    // switch on did not take.
    Q_INVOKABLE void toggle();
    Q_INVOKABLE void openSystemSettings();
    bool canOpenSystemSettings() const;

    // For pictures and tests.
    void setStatus(std::optional<FinderMenu::Status> status);
    void setSettleDelay(int milliseconds) { m_settleDelay = milliseconds; }

signals:
    void changed();

private:
    std::optional<FinderMenu::Status> m_status;
    bool m_working = false;
    int m_settleDelay = 600;
};
