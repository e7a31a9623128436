#pragma once

#include "cleaning/PrivacyGroup.h"
#include "foundation/AppQuit.h"
#include "foundation/Feedback.h"
#include "foundation/RemoveResult.h"
#include "foundation/Toast.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The privacy page's state, confined to the GUI thread: the browser and
// system traces the last scan found (history, cookies, last sessions, recent
// items), grouped by browser, with each trace's selection, and the clean-up
// that quits the browsers concerned and removes the selected traces for good.
class PrivacyModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by CleaningPages")
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    Q_PROPERTY(bool scannedOnce READ scannedOnce NOTIFY scannedOnceChanged)
    // The groups as the page shows them, with the derived flags.
    Q_PROPERTY(QVariantList groups READ groupsVariant NOTIFY viewChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY viewChanged)
    Q_PROPERTY(bool allSelected READ allSelected NOTIFY viewChanged)
    // The browsers of a Linux home's host by name, for the page's texts;
    // empty on a Mac-layout home, whose texts name the Mac's browsers.
    Q_PROPERTY(QStringList hostBrowsers READ hostBrowsers NOTIFY viewChanged)

public:
    // One trace file of a table, with its label.
    struct Trace
    {
        QString file;
        QString label;
    };

    explicit PrivacyModel(QObject *parent = nullptr);

    const QList<PrivacyGroup> &groups() const { return m_groups; }
    bool scanning() const { return m_scanning; }
    bool scannedOnce() const { return m_scannedOnce; }

    // Scans on a worker and publishes the result; a later refresh's result
    // replaces an earlier one's.
    QFuture<void> refresh();
    Q_INVOKABLE void startRefresh() { refresh(); }
    // `scan` on a worker thread.
    static QFuture<QList<PrivacyGroup>> collect();
    // Every trace of the six browsers and the system under the home folder,
    // in the order Safari, Chrome, Edge, Brave, Arc, Firefox, system; only
    // groups with traces. Reads the disk: any thread but the GUI thread.
    static QList<PrivacyGroup> scan();
    // A trace item for `path` that starts unselected; none when the path does
    // not exist or is protected.
    static std::optional<FileItem> optionalItem(const QString &path, const QString &label);
    // The trace files looked for in every Chromium profile, with labels in
    // the language of their first use.
    static QList<Trace> chromiumTraces();

    // The clean-up of the selected traces: quits the running browsers that
    // have selected traces, waits for them, skips the ones still running,
    // removes the rest permanently, reports, lets the recent-items service
    // read its lists afresh and scans again. The future ends after the rescan.
    QFuture<void> clean();
    Q_INVOKABLE void startClean() { clean(); }

    // Selection, written into the items.
    Q_INVOKABLE void setItemSelected(const QString &itemId, bool selected);
    Q_INVOKABLE void setGroupSelected(const QString &groupId, bool selected);
    Q_INVOKABLE void setAllSelected(bool selected);
    int selectedCount() const;
    bool allSelected() const;
    QVariantList groupsVariant() const;
    QStringList hostBrowsers() const;

    // The wording of the clean-up report, and the toast of skipped browsers.
    static QString cleanedTitle();
    static Toast skippedToast(const QStringList &names);

    // Tests replace how browsers are asked to quit and how often they are checked.
    void setQuitOpener(AppQuit::Opener opener) { m_opener = std::move(opener); }
    void setQuitPace(AppQuit::Pace pace) { m_pace = pace; }

signals:
    void scanningChanged();
    void scannedOnceChanged();
    void groupsChanged();
    // Anything the page derives from the groups, the selection, the running
    // browsers or the language changed.
    void viewChanged();
    // What the window shows for this page: clean-up reports, messages, page requests.
    void feedback(const Feedback &feedback);

private:
    void publish(const QList<PrivacyGroup> &groups);
    void setScanning(bool scanning);
    // Removes the selected traces of the browsers that no longer run, with
    // their identities as `now`, a scan after the wait, found them.
    QFuture<void> removeSelected(const QSet<QString> &stillRunning, const QList<PrivacyGroup> &now);

    QList<PrivacyGroup> m_groups;
    bool m_scanning = false;
    bool m_scannedOnce = false;
    AppQuit::Opener m_opener = AppQuit::processOpener();
    // The first check, then fifty more 0.2 s apart (about ten seconds).
    AppQuit::Pace m_pace{51, 200};
};
