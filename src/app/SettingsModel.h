#pragma once

#include "app/CrashReports.h"
#include "cleaning/ScheduledCleanSettings.h"

#include <QFuture>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

class PermissionCenter;
struct SettingsServices;

// The settings page's state. Bound values follow the user defaults for as
// long as the page lives, also when another part of the program writes them;
// snapshot values are read once when the page is made and written back by
// their own setters. Every setter writes its key at once and switches the
// service it belongs to. A feature module that owns a section of the page
// keeps that section's state in a model of its own, which this one makes
// and hands to the section's view. What the page reads from disk (the crash
// reports, the clean history) is read off the main thread and shown when it
// arrives. Main thread only.
class SettingsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // Bound to the user defaults.
    Q_PROPERTY(QString tab READ tab NOTIFY boundChanged)
    Q_PROPERTY(QString language READ language NOTIFY boundChanged)
    Q_PROPERTY(QString deleteMode READ deleteMode NOTIFY boundChanged)
    Q_PROPERTY(QString theme READ theme NOTIFY boundChanged)
    Q_PROPERTY(bool reducedEffects READ reducedEffects NOTIFY boundChanged)
    Q_PROPERTY(int pemmoChatty READ pemmoChatty NOTIFY boundChanged)
    Q_PROPERTY(bool pemmoWisdom READ pemmoWisdom NOTIFY boundChanged)
    Q_PROPERTY(bool pemmoCompanion READ pemmoCompanion NOTIFY boundChanged)
    Q_PROPERTY(bool pemmoLookByTime READ pemmoLookByTime NOTIFY boundChanged)
    Q_PROPERTY(int scanIOConcurrency READ scanIOConcurrency NOTIFY boundChanged)
    Q_PROPERTY(QString metricsRaw READ metricsRaw NOTIFY boundChanged)
    Q_PROPERTY(QStringList selectedMetrics READ selectedMetrics NOTIFY boundChanged)
    Q_PROPERTY(QString menuBarStyle READ menuBarStyle NOTIFY boundChanged)
    Q_PROPERTY(bool notchOn READ notchOn NOTIFY boundChanged)
    Q_PROPERTY(bool menuBarOn READ menuBarOn NOTIFY boundChanged)
    Q_PROPERTY(bool silentLogin READ silentLogin NOTIFY boundChanged)
    Q_PROPERTY(bool safeMode READ safeMode NOTIFY boundChanged)
    Q_PROPERTY(bool simpleMode READ simpleMode NOTIFY boundChanged)
    Q_PROPERTY(double textScale READ textScale NOTIFY boundChanged)
    Q_PROPERTY(bool autoDownload READ autoDownload NOTIFY boundChanged)
    Q_PROPERTY(QString snapTrigger READ snapTrigger NOTIFY boundChanged)

    // Read when the page is made.
    Q_PROPERTY(bool diskAlert READ diskAlert NOTIFY snapshotChanged)
    Q_PROPERTY(bool networkOn READ networkOn NOTIFY snapshotChanged)
    Q_PROPERTY(bool statsOn READ statsOn NOTIFY snapshotChanged)
    Q_PROPERTY(bool onDevice READ onDevice NOTIFY snapshotChanged)
    Q_PROPERTY(QStringList whitelist READ whitelist NOTIFY snapshotChanged)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin NOTIFY snapshotChanged)
    Q_PROPERTY(bool watch READ watch NOTIFY snapshotChanged)
    Q_PROPERTY(bool autoUpdate READ autoUpdate NOTIFY snapshotChanged)

    // The sections that feature modules own.
    Q_PROPERTY(ScheduledCleanSettings *scheduledClean READ scheduledClean CONSTANT)

    // Fixed for the life of the page (texts in the language of the moment
    // they are read: the view builds itself again when the language changes).
    Q_PROPERTY(QVariantList metricChoices READ metricChoices CONSTANT)
    Q_PROPERTY(QVariantList snapTriggers READ snapTriggers CONSTANT)
    Q_PROPERTY(QVariantList hotkeyActions READ hotkeyActions CONSTANT)
    Q_PROPERTY(QString onDeviceStatus READ onDeviceStatus CONSTANT)
    // Empty until the crash reports and the clean history are read.
    Q_PROPERTY(QString crashSummary READ crashSummary NOTIFY readsChanged)
    Q_PROPERTY(QString totalFreedText READ totalFreedText NOTIFY readsChanged)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    // The measurement budget's option (2, 4, 6 → 0, 1, 2); -1 for any
    // other stored value.
    Q_PROPERTY(int budgetIndex READ budgetIndex NOTIFY boundChanged)

public:
    // Answers the folder chooser: the chosen folder, or none when cancelled.
    using FolderChooser = std::function<void(const QString &startFolder, std::function<void(std::optional<QString>)>)>;

    // The program's own wiring: the installed services and permission
    // centre, folders chosen in the page's own dialog.
    explicit SettingsModel(QObject *parent = nullptr);
    SettingsModel(const SettingsServices &services, PermissionCenter &permissions, QObject *parent = nullptr);

    // Replaces the page's folder dialog (tests).
    void setFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }

    // Bound values.
    QString tab() const;
    QString language() const;
    QString deleteMode() const;
    QString theme() const;
    bool reducedEffects() const;
    int pemmoChatty() const;
    bool pemmoWisdom() const;
    bool pemmoCompanion() const;
    bool pemmoLookByTime() const;
    int scanIOConcurrency() const;
    QString metricsRaw() const;
    QStringList selectedMetrics() const;
    QString menuBarStyle() const;
    bool notchOn() const;
    bool menuBarOn() const;
    bool silentLogin() const;
    bool safeMode() const;
    bool simpleMode() const;
    double textScale() const;
    bool autoDownload() const;
    QString snapTrigger() const;

    // Snapshots.
    bool diskAlert() const { return m_diskAlert; }
    bool networkOn() const { return m_networkOn; }
    bool statsOn() const { return m_statsOn; }
    bool onDevice() const { return m_onDevice; }
    QStringList whitelist() const { return m_whitelist; }
    bool launchAtLogin() const { return m_launchAtLogin; }
    bool watch() const { return m_watch; }
    bool autoUpdate() const { return m_autoUpdate; }
    ScheduledCleanSettings *scheduledClean() const { return m_scheduledClean; }

    QVariantList metricChoices() const;
    QVariantList snapTriggers() const;
    QVariantList hotkeyActions() const;
    QString onDeviceStatus() const;
    QString crashSummary() const;
    QString totalFreedText() const;
    // Whether the crash reports and the clean history have been read.
    bool readsDone() const { return m_crashReportsRead && m_totalFreedRead; }
    QString versionText() const;
    int budgetIndex() const;
    // Whether this build has the feature: "statusBar", "windowSnap",
    // "desktopWidgets", "mascot", "updater", "autoClean" (also the low-disk
    // alert's row), "appWatcher"
    // (leftover alerts), "feedback", "onDeviceModel". A control of a missing one stays disabled.
    Q_INVOKABLE bool isBuilt(const QString &feature) const;

    // The list with `key` removed everywhere when it is among the selected
    // keys, else appended; empty pieces dropped, unknown keys kept.
    static QString toggledMetrics(const QString &raw, const QString &key);

    // The frame and the general tab.
    Q_INVOKABLE void setTab(const QString &raw);
    Q_INVOKABLE void setLanguage(const QString &value);
    Q_INVOKABLE void setTextScale(double value);
    Q_INVOKABLE void setSimpleMode(bool on);
    Q_INVOKABLE void setLaunchAtLogin(bool on);
    Q_INVOKABLE void setSilentLogin(bool on);
    Q_INVOKABLE void setDeleteMode(const QString &mode);
    // Opens the folder chooser at ~/Library and adds the chosen folder.
    Q_INVOKABLE void addWhitelistFolder();
    Q_INVOKABLE void addWhitelistPath(const QString &path);
    Q_INVOKABLE void removeWhitelistPath(const QString &path);
    // "~/…" for a path inside the home folder, else the path.
    Q_INVOKABLE QString displayPath(const QString &path) const;
    // The page's own folder dialog answers here.
    Q_INVOKABLE void folderChosen(const QUrl &folder);
    Q_INVOKABLE void folderCancelled() { folderChosen(QUrl()); }

    // Appearance and the mascot.
    Q_INVOKABLE void setTheme(const QString &raw);
    Q_INVOKABLE void setReducedEffects(bool on);
    Q_INVOKABLE void setPemmoChatty(int level);
    Q_INVOKABLE void setPemmoWisdom(bool on);
    Q_INVOKABLE void setPemmoLookByTime(bool on);
    Q_INVOKABLE void setPemmoCompanion(bool on);

    // Menu bar and notch.
    Q_INVOKABLE void setMenuBarOn(bool on);
    Q_INVOKABLE void setMenuBarStyle(const QString &style);
    Q_INVOKABLE void toggleMetric(const QString &key);
    Q_INVOKABLE void setNotchOn(bool on);

    // Shortcuts.
    Q_INVOKABLE void setSnapTrigger(const QString &raw);

    // Automation.
    Q_INVOKABLE void setDiskAlert(bool on);
    Q_INVOKABLE void setWatch(bool on);

    // Privacy.
    Q_INVOKABLE void setOnDevice(bool on);
    Q_INVOKABLE void setNetworkOn(bool on);
    Q_INVOKABLE void setStatsOn(bool on);
    Q_INVOKABLE void setAutoUpdate(bool on);
    Q_INVOKABLE void setAutoDownload(bool on);
    Q_INVOKABLE void openPermissions();

    // Advanced.
    Q_INVOKABLE void setSafeMode(bool on);
    Q_INVOKABLE void setScanIOConcurrency(int value);
    // Opens the newest crash report, or the stability log; nothing when
    // neither exists. The folder is read on the pool; `crashReportOpening`
    // is the last such read and open.
    Q_INVOKABLE void openLatestCrashReport();
    QFuture<void> crashReportOpening() const { return m_crashReportOpening; }

    // The history page.
    Q_INVOKABLE void openHistory();

signals:
    void boundChanged();
    void snapshotChanged();
    // The crash reports or the clean history arrived.
    void readsChanged();
    // The page's folder dialog should open at `startFolder`.
    void folderDialogRequested(const QUrl &startFolder);

private:
    void takeSnapshots();
    // Reads the crash reports and the clean history off the main thread.
    void startReads();

    const SettingsServices &m_services;
    PermissionCenter &m_permissions;
    FolderChooser m_chooseFolder;
    std::function<void(std::optional<QString>)> m_pendingFolder;

    bool m_diskAlert = true;
    bool m_networkOn = true;
    bool m_statsOn = true;
    bool m_onDevice = true;
    QStringList m_whitelist;
    bool m_launchAtLogin = false;
    bool m_watch = true;
    bool m_autoUpdate = true;
    ScheduledCleanSettings *m_scheduledClean = nullptr;
    QList<CrashReports::Report> m_crashReports;
    bool m_crashReportsRead = false;
    QFuture<void> m_crashReportOpening;
    QDateTime m_madeAt;
    qint64 m_totalFreed = 0;
    bool m_totalFreedRead = false;
};
