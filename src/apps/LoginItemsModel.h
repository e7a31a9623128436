#pragma once

#include "apps/LaunchSwitch.h"
#include "foundation/Feedback.h"
#include "foundation/FileItem.h"
#include "foundation/LaunchItem.h"
#include "foundation/OwnRemovals.h"
#include "foundation/RemoveResult.h"
#include "foundation/Toast.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The state behind the launch items page: the last scan of the launch agent
// and daemon folders, the filter of Apple's own jobs, and the three actions
// on one job — switch it off or on (rename to or from ".disabled" and tell
// launchctl), and remove its file through the deletion engine. Lives on the
// GUI thread; scans, tool runs and the administrator prompt never hold it.
class LoginItemsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by AppsPages")
    Q_PROPERTY(bool showApple READ showApple WRITE setShowApple NOTIFY showAppleChanged)
    // The visible items grouped for the page (see groupRows).
    Q_PROPERTY(QVariantList groups READ groupRows NOTIFY itemsChanged)
    Q_PROPERTY(int visibleCount READ visibleCount NOTIFY itemsChanged)
    // A switch is being carried out: the page's switches wait for it.
    Q_PROPERTY(bool switching READ switching NOTIFY switchingChanged)
    // False where the host has no login items pane to open.
    Q_PROPERTY(bool canOpenSystemSettings READ canOpenSystemSettings CONSTANT)
public:
    explicit LoginItemsModel(QObject *parent = nullptr);

    const QList<LaunchItem> &items() const { return m_items; }
    // Replaces the list wholesale (a finished scan).
    void setItems(const QList<LaunchItem> &items);
    bool showApple() const { return m_showApple; }
    void setShowApple(bool show);
    bool switching() const { return m_switching; }

    // `items` without Apple's own jobs unless they are asked for, in order.
    QList<LaunchItem> visibleItems() const;
    int visibleCount() const { return int(visibleItems().size()); }

    // Scans the three folders on a worker; the newest scan's result becomes
    // `items`.
    Q_INVOKABLE void refresh();
    QFuture<void> rescan();

    // Switches the item to the opposite of its state, then reports: a journal
    // note when it worked, a toast with the reason when it did not; rescans.
    QFuture<void> toggle(const LaunchItem &item);
    Q_INVOKABLE void toggle(const QString &id);
    // Carries out the switch; the future tells whether it was made, with a
    // notice when it was not or when the job's state does not follow yet.
    // The administrator prompt and every tool run happen off the GUI thread.
    QFuture<LaunchSwitch> setEnabled(const LaunchItem &item, bool enable);

    // Stops a user agent, removes the file through the deletion engine,
    // reports the result and rescans.
    QFuture<void> remove(const LaunchItem &item);
    Q_INVOKABLE void remove(const QString &id);

    Q_INVOKABLE void reveal(const QString &id) const;
    Q_INVOKABLE void openSystemSettings() const;
    bool canOpenSystemSettings() const;

    // "gui/<uid>" for agents, "system" for daemons.
    static QString launchctlDomain(const LaunchItem &item);
    // Whether launchctl knows the job now. Runs the tool: workers only.
    static bool isLoaded(const LaunchItem &item);
    // What the user should know after a switch that the job's state does not
    // match yet. Runs the tool: workers only.
    static std::optional<QString> stateNote(const LaunchItem &item, bool enabled);
    // The two administrator lines for the file `file` (its path as the shell
    // will open it, its identity from the scan) and the new name `target`:
    // the rename is anchored and guarded as the deletion engine's lines are,
    // never replaces anything, and the job is started only once the file has
    // really moved. None when the file can't be vouched for now. Looks at
    // the disk: workers only.
    static std::optional<QString> disableLine(const QString &domain, const FileItem &file, const QString &target);
    static std::optional<QString> enableLine(const QString &domain, const FileItem &file, const QString &target);

    // The name above a group: the shortest application name of the items
    // inside a bundle, else the first item's application name.
    static QString groupTitle(const QList<LaunchItem> &items);
    // The bundle whose icon stands for the group (as this host opens it), or
    // empty. Looks at the disk.
    static QString groupIcon(const QList<LaunchItem> &items, const QString &title);
    // The visible items grouped by vendor key in order of first appearance.
    QList<QList<LaunchItem>> groups() const;

    // For the page, per group: "key", "title", "icon", "count", "on",
    // "advice", "items"; per item: "id", "name", "label", "help", "domain",
    // "runAtLoad", "disabled", "fileName", "removable".
    QVariantList groupRows() const;

signals:
    void showAppleChanged();
    void itemsChanged();
    void switchingChanged();
    // What the window shows for this page: clean-up reports, messages, page requests.
    void feedback(const Feedback &feedback);

private:
    std::optional<LaunchItem> find(const QString &id) const;
    void setSwitching(bool value);

    QList<LaunchItem> m_items;
    bool m_showApple = false;
    bool m_switching = false;
    int m_scan = 0;                              // generation of the newest scan
    mutable QHash<QString, QString> m_iconCache; // group key → icon path, per list
    // An item removed here and put back by its undo (the toast, the journal)
    // is listed again.
    OwnRemovals m_removals{this, [this] { rescan(); }};
};
