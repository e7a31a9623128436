#pragma once

#include "foundation/FileItem.h"
#include "storage/CloudFile.h"
#include "storage/FreeUpHost.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPromise>
#include <QQmlEngine>
#include <QSet>
#include <QUuid>
#include <QVariantList>
#include <memory>
#include <optional>
#include <utility>

// A free-up plan: up to four kinds of space the user can tick and free in
// one run (junk to the Trash, iCloud files handed back to the cloud, old
// installers in Downloads to the Trash, and emptying what our clean-ups put
// in the Trash), with the files each one touches. Built once, run at most
// once; lives on the GUI thread, its scans and evictions on workers.
class FreeUpPlan : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Plans are made by FreeUpPlan::make")
    Q_PROPERTY(QVariantList steps READ stepRows NOTIFY stepsChanged)
    // The kinds of the steps, in order; steps are never added or removed.
    Q_PROPERTY(QStringList kinds READ kinds CONSTANT)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(QString current READ currentText NOTIFY currentChanged)
    Q_PROPERTY(QString result READ resultText NOTIFY resultChanged)
    Q_PROPERTY(bool finished READ finished NOTIFY resultChanged)
    Q_PROPERTY(double selectedBytes READ selectedBytesValue NOTIFY stepsChanged)
    Q_PROPERTY(double estimatedRecovery READ estimatedRecoveryValue NOTIFY stepsChanged)
    Q_PROPERTY(bool purgeSelected READ purgeSelected NOTIFY stepsChanged)
    // The confirmation of the permanent deletion, for the ticked purge step.
    Q_PROPERTY(QString purgeWarning READ purgeWarning NOTIFY stepsChanged)
public:
    enum class Kind { junk, icloud, installers, purge };
    static QString kindName(Kind kind);

    struct Step
    {
        Kind kind = Kind::junk;
        QString title;
        QString detail;
        QString symbol;
        qint64 bytes = 0;
        bool selected = false;
        bool permanent = false;                         // only the purge step
        QList<FileItem> items;                          // empty for the purge step
        std::shared_ptr<FreeUpHost::JunkPlan> junkPlan; // the junk step's
        QList<QUuid> records;                           // the purge step's earlier clean records
        QString id() const { return kindName(kind); }
    };

    // One eviction run: bytes observed freed locally, bytes of the files
    // handed back (as measured just before), files handed back, files not.
    struct Eviction
    {
        qint64 freed = 0;
        qint64 evictedBytes = 0;
        qint64 evicted = 0;
        qint64 skipped = 0;
    };

    // What a run did, for its sentence.
    struct Totals
    {
        qint64 moved = 0;   // bytes moved to the Trash
        qint64 deleted = 0; // bytes deleted for good
        qint64 freed = 0;   // bytes freed locally by eviction
        qint64 evicted = 0; // files handed back to the cloud
        qint64 skipped = 0; // items not handled
    };

    FreeUpPlan(std::optional<qint64> target, QList<Step> steps, FreeUpHost *host, QObject *parent = nullptr);

    // A target named in the question ("free 30 GB", "清理出30个G"), in
    // decimal bytes; none when the question names none.
    static std::optional<qint64> parseTarget(const QString &question);
    // Builds a plan on the GUI thread (junk first, then iCloud, installers,
    // and the Trash); the caller owns it.
    static QFuture<FreeUpPlan *> make(std::optional<qint64> target, FreeUpHost &host);
    // The iCloud step for these candidates; none without candidates.
    static std::optional<Step> iCloudStep(const QList<CloudFile> &files);
    // Disk images and installer packages directly in Downloads modified
    // strictly more than 3 days before `now`, in listing order.
    static QList<FileItem> usedInstallers(const QDateTime &now);
    // The purge step for `estimate` bytes of `records`; none when nothing
    // is in the Trash and nothing of the plan goes there.
    static std::optional<Step> purgeStep(qint64 estimate, const QList<QUuid> &records, bool planTrashes);
    // Hands the files back to the cloud, each once, each checked again just
    // before; synchronous, for a worker. The given sizes are not used.
    static Eviction evict(const QList<std::pair<QString, qint64>> &files);
    // The run's sentence.
    static QString sentence(const Totals &totals);

    const QUuid &id() const { return m_id; }
    const std::optional<qint64> &target() const { return m_target; }
    const QList<Step> &steps() const { return m_steps; }
    bool running() const { return m_running; }
    const std::optional<QString> &current() const { return m_current; }
    QString currentText() const { return m_current.value_or(QString()); }
    const std::optional<QString> &result() const { return m_result; }
    QString resultText() const { return m_result.value_or(QString()); }
    bool finished() const { return m_result.has_value(); }

    // The card's figures: bytes of the ticked steps, and what they are
    // expected to give back now (everything, once the Trash is emptied too).
    qint64 selectedBytes() const;
    qint64 estimatedRecovery() const;
    double selectedBytesValue() const { return double(selectedBytes()); }
    double estimatedRecoveryValue() const { return double(estimatedRecovery()); }
    bool purgeSelected() const;
    QString purgeWarning() const;
    QVariantList stepRows() const;
    QStringList kinds() const;
    // What the card shows of one step (empty for a kind the plan lacks).
    Q_INVOKABLE QVariantMap stepRow(const QString &kind) const;

    // Ticks a step or one file of a step; ignored while running or after the
    // run. A file tick sets the step's bytes to its ticked files' sizes.
    Q_INVOKABLE void setStepSelected(const QString &kind, bool selected);
    Q_INVOKABLE void setFile(const QString &kind, const QString &url, bool selected);

    // Works through the ticked steps; a second start while it runs, or after
    // it ran, does nothing.
    QFuture<void> run();
    Q_INVOKABLE void start() { run(); }

signals:
    void stepsChanged();
    void runningChanged();
    void currentChanged();
    void resultChanged();

private:
    struct RunState;
    void setRunning(bool on);
    void setCurrent(const std::optional<QString> &current);
    void setResult(const std::optional<QString> &result);
    void runStep(std::shared_ptr<RunState> state, int index);
    void runPurge(std::shared_ptr<RunState> state);
    void purgeNext(std::shared_ptr<RunState> state);
    void finishRun(std::shared_ptr<RunState> state);
    QVariantMap rowOf(qsizetype index) const;

    QUuid m_id = QUuid::createUuid();
    std::optional<qint64> m_target;
    QList<Step> m_steps;
    FreeUpHost *m_host = nullptr;
    bool m_running = false;
    std::optional<QString> m_current;
    std::optional<QString> m_result;
};
