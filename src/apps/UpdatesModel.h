#pragma once

#include "apps/UpdateChecker.h"
#include "foundation/Feedback.h"
#include "foundation/Toast.h"

#include <QFuture>
#include <QObject>
#include <QThreadPool>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

// The state behind the updates page: runs the update check over the installed
// applications (six at a time), counts progress and keeps the last report.
// Lives on the GUI thread; the checks run on a pool of their own. Nothing is
// checked until the page asks.
class UpdatesModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by AppsPages")
    Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged)
    Q_PROPERTY(int checked READ checked NOTIFY progressChanged)
    Q_PROPERTY(int total READ total NOTIFY progressChanged)
    Q_PROPERTY(bool hasReport READ hasReport NOTIFY reportChanged)
    // The report as the page shows it (see reportSummary / updateRows).
    Q_PROPERTY(QVariantMap summary READ reportSummary NOTIFY reportChanged)
    Q_PROPERTY(QVariantList updates READ updateRows NOTIFY reportChanged)
    // Where the host has no application store and its package manager keeps
    // the applications current (a Linux home): what the page says instead of
    // a check; empty elsewhere.
    Q_PROPERTY(QString hostNote READ hostNote NOTIFY reportChanged)
public:
    // The per-application check, called on the GUI thread; it answers with a
    // future and must not wait.
    using Checker = std::function<QFuture<UpdateChecker::Outcome>(const AppInfo &)>;
    // The installed applications, loaded when there are none yet.
    using AppList = std::function<QFuture<QList<AppInfo>>()>;
    static constexpr int maxInFlight = 6;

    explicit UpdatesModel(AppList appList, QObject *parent = nullptr);
    ~UpdatesModel() override;

    bool checking() const { return m_checking; }
    int checked() const { return m_checked; }
    int total() const { return m_total; }
    bool hasReport() const { return m_report.has_value(); }
    const std::optional<UpdateChecker::Report> &report() const { return m_report; }
    // The updates of the last report, sorted by application name.
    const QList<UpdateChecker::Update> &updates() const { return m_updates; }

    void setChecker(Checker checker) { m_checker = std::move(checker); }
    QString hostNote() const;

    // A full check of the installed applications; nothing while checking.
    Q_INVOKABLE void checkAll();
    // A check of `apps` (those with a version); nothing while checking.
    void check(const QList<AppInfo> &apps);
    // Checks the failed applications of the report again and merges the answers.
    Q_INVOKABLE void retryFailed();
    // Opens the update's store page, or the application itself so that its
    // own updater runs; says so in a toast when nothing here can open it.
    Q_INVOKABLE void openUpdate(const QString &id);

    // Runs `checker` over `apps`, at most six at a time, started in list
    // order; the progress counter follows each finished check. With network
    // features off nothing is checked and the report says so.
    QFuture<UpdateChecker::Report> runChecks(const QList<AppInfo> &apps, const Checker &checker);
    // Stores a finished report and ends the check.
    void publish(const UpdateChecker::Report &report);

    // Counts, names and time of the report for the page: "checked",
    // "unsupported", "failed", "updates" (counts), "unsupportedNames",
    // "failedNames", "checkedAt", "networkDisabled".
    QVariantMap reportSummary() const;
    // One entry per update: "id", "name", "path", "installed", "latest",
    // "appStore".
    QVariantList updateRows() const;

signals:
    void checkingChanged();
    void progressChanged();
    void reportChanged();
    // What the window shows for this page: clean-up reports, messages, page requests.
    void feedback(const Feedback &feedback);

private:
    struct Run;
    void setChecking(bool value);
    void setProgress(int checked, int total);
    void startNext(const std::shared_ptr<Run> &run);

    AppList m_appList;
    Checker m_checker;
    bool m_checking = false;
    int m_checked = 0;
    int m_total = 0;
    int m_task = 0; // generation of the running or last check
    std::optional<UpdateChecker::Report> m_report;
    QList<UpdateChecker::Update> m_updates;
};
