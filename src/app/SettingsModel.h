#pragma once

#include "app/CrashReports.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>

class Contributions;
class PermissionCenter;
struct SafeModeServices;

// The settings page's state. The page is composed of the sections the
// modules contribute: when it is made, it makes each section's model (owned
// here) and publishes the sections for the tabs to show (SettingsSections).
// This model is also the state of the application's own sections: the
// selected tab, language and login, the about rows, permissions and the
// network, and troubleshooting. Bound values follow the user defaults for as
// long as the page lives, also when another part of the program writes
// them; snapshot values are read once when the page is made and written back
// by their own setters. What the page reads from disk (the crash reports,
// the clean history) is read off the main thread and shown when it arrives.
// Main thread only.
class SettingsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // Bound to the user defaults.
    Q_PROPERTY(QString tab READ tab NOTIFY boundChanged)
    Q_PROPERTY(QString language READ language NOTIFY boundChanged)
    Q_PROPERTY(bool silentLogin READ silentLogin NOTIFY boundChanged)
    Q_PROPERTY(bool autoDownload READ autoDownload NOTIFY boundChanged)
    Q_PROPERTY(bool safeMode READ safeMode NOTIFY boundChanged)
    Q_PROPERTY(int scanIOConcurrency READ scanIOConcurrency NOTIFY boundChanged)
    // The measurement budget's option (2, 4, 6 → 0, 1, 2); -1 for any
    // other stored value.
    Q_PROPERTY(int budgetIndex READ budgetIndex NOTIFY boundChanged)

    // Read when the page is made.
    Q_PROPERTY(bool networkOn READ networkOn NOTIFY snapshotChanged)
    Q_PROPERTY(bool statsOn READ statsOn NOTIFY snapshotChanged)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin NOTIFY snapshotChanged)
    Q_PROPERTY(bool autoUpdate READ autoUpdate NOTIFY snapshotChanged)

    // Empty until the crash reports and the clean history are read.
    Q_PROPERTY(QString crashSummary READ crashSummary NOTIFY readsChanged)
    Q_PROPERTY(QString totalFreedText READ totalFreedText NOTIFY readsChanged)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    // Whether the updater is part of this build: its rows stay disabled
    // otherwise.
    Q_PROPERTY(bool updaterBuilt READ updaterBuilt CONSTANT)

public:
    // The program's own wiring: the installed services, the permission
    // centre and the program's modules.
    explicit SettingsModel(QObject *parent = nullptr);
    SettingsModel(const SafeModeServices &services, PermissionCenter &permissions, const Contributions &modules,
                  QObject *parent = nullptr);
    ~SettingsModel() override;

    // Bound values.
    QString tab() const;
    QString language() const;
    bool silentLogin() const;
    bool autoDownload() const;
    bool safeMode() const;
    int scanIOConcurrency() const;
    int budgetIndex() const;

    // Snapshots.
    bool networkOn() const { return m_networkOn; }
    bool statsOn() const { return m_statsOn; }
    bool launchAtLogin() const { return m_launchAtLogin; }
    bool autoUpdate() const { return m_autoUpdate; }

    QString crashSummary() const;
    QString totalFreedText() const;
    // Whether the crash reports and the clean history have been read.
    bool readsDone() const { return m_crashReportsRead && m_totalFreedRead; }
    QString versionText() const;
    bool updaterBuilt() const { return m_updaterBuilt; }

    // The models the page made for the modules' sections, in the order of
    // their places; this model stands for the application's own sections.
    QList<QObject *> sectionModels() const { return m_sectionModels; }
    // The first section model of type T; nullptr when there is none.
    template<class T>
    T *section() const
    {
        for (QObject *model : m_sectionModels) {
            if (auto *found = qobject_cast<T *>(model))
                return found;
        }
        return nullptr;
    }

    // The frame and the general tab.
    Q_INVOKABLE void setTab(const QString &raw);
    Q_INVOKABLE void setLanguage(const QString &value);
    Q_INVOKABLE void setLaunchAtLogin(bool on);
    Q_INVOKABLE void setSilentLogin(bool on);
    // The history page.
    Q_INVOKABLE void openHistory();

    // Privacy.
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

signals:
    void boundChanged();
    void snapshotChanged();
    // The crash reports or the clean history arrived.
    void readsChanged();

private:
    void makeSections(const Contributions &modules);
    void takeSnapshots();
    // Reads the crash reports and the clean history off the main thread.
    void startReads();

    const SafeModeServices &m_services;
    PermissionCenter &m_permissions;
    QList<QObject *> m_sectionModels;

    bool m_networkOn = true;
    bool m_statsOn = true;
    bool m_launchAtLogin = false;
    bool m_autoUpdate = true;
    bool m_updaterBuilt = false;
    QList<CrashReports::Report> m_crashReports;
    bool m_crashReportsRead = false;
    QFuture<void> m_crashReportOpening;
    QDateTime m_madeAt;
    qint64 m_totalFreed = 0;
    bool m_totalFreedRead = false;
};
