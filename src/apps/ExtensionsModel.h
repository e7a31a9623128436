#pragma once

#include "apps/BrowserExtensions.h"
#include "foundation/Feedback.h"
#include "foundation/OwnRemovals.h"
#include "foundation/RemoveResult.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The state behind the browser extensions page: the last scan, the ticked
// extensions, and removal one at a time or in a batch through the deletion
// engine. A running browser keeps its extensions: what it owns is not
// removable now. Lives on the GUI thread; the scan and the size measurement
// run on workers.
class ExtensionsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by AppsPages")
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(int count READ count NOTIFY extsChanged)
    // The groups as the page shows them (see groupRows); read afresh on
    // every change, with the running browsers of that moment.
    Q_PROPERTY(QVariantList groups READ groupRows NOTIFY changed)
    Q_PROPERTY(bool anyRemovable READ anyRemovable NOTIFY changed)
    // The browsers of a Linux home's host by name, for the page's texts;
    // empty on a Mac-layout home, whose texts name the Mac's browsers.
    Q_PROPERTY(QStringList hostBrowsers READ hostBrowsers NOTIFY changed)
    Q_PROPERTY(int removableNowCount READ removableNowCount NOTIFY changed)
    // The ticked extensions that a batch removal would remove now.
    Q_PROPERTY(int selectedNowCount READ selectedNowCount NOTIFY changed)
public:
    using Ext = BrowserExtensions::Ext;
    using Scanner = std::function<QList<Ext>()>;

    explicit ExtensionsModel(QObject *parent = nullptr);

    const QList<Ext> &exts() const { return m_exts; }
    bool loading() const { return m_loading; }
    int count() const { return int(m_exts.size()); }
    const QSet<QUuid> &selected() const { return m_selected; }

    // Tests scan fixtures through their own function.
    void setScanner(Scanner scanner) { m_scanner = std::move(scanner); }

    // Grouped by browser label (labels and names in plain string order).
    QList<QPair<QString, QList<Ext>>> groups() const;
    // The removable extensions whose browser is not running, in scan order.
    QList<Ext> removableNow() const;
    bool anyRemovable() const;
    QStringList hostBrowsers() const;
    int removableNowCount() const { return int(removableNow().size()); }
    int selectedNowCount() const;

    // Scans on a worker; the newest scan's result replaces the list.
    Q_INVOKABLE void load();
    QFuture<void> reload();

    Q_INVOKABLE void setSelected(const QString &id, bool selected);
    // Ticks every extension that can be removed now, or empties the ticks.
    Q_INVOKABLE void setAllSelected(bool selected);

    // Removes the ticked extensions that are removable now; nothing at all
    // when there is none.
    QFuture<void> removeSelected();
    Q_INVOKABLE void removeSelectedNow() { removeSelected(); }
    // The history's title for a removal of this many ticked extensions.
    static QString removalTitle(qsizetype count);
    QFuture<void> remove(const Ext &ext);
    Q_INVOKABLE void remove(const QString &id);

    // For the page, per group: "label", "icon", "count", "blocked" (its first
    // extension is removable and its browser runs), "exts"; per extension:
    // "id", "name", "version", "path", "removable", "blocked", "selected".
    QVariantList groupRows() const;

signals:
    void loadingChanged();
    void extsChanged();
    void changed();
    // What the window shows for this page: clean-up reports, messages, page requests.
    void feedback(const Feedback &feedback);

private:
    const Ext *find(const QString &id) const;
    QFuture<void> run(const QList<Ext> &exts, const QString &title, bool clearSelection);
    void setLoading(bool value);

    Scanner m_scanner;
    QList<Ext> m_exts;
    QHash<QString, QString> m_browserApps; // bundle id → the browser's bundle on disk
    QSet<QUuid> m_selected;
    bool m_loading = false;
    int m_scan = 0;
    // An extension removed here and put back by its undo (the toast, the
    // journal) is listed again.
    OwnRemovals m_removals{this, [this] { reload(); }};
};
