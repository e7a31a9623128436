#pragma once

#include "mascot/PemmoFeast.h"
#include "mascot/PemmoTask.h"

#include <QObject>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantList>
#include <optional>

class PemmoHeroState;
struct RemoveResult;

// Files dropped on the big mascot: it refuses while busy, sorts what came
// (eaten, an application for the uninstaller, refused), measures the meal off
// the GUI thread and holds it as a plan for the user to confirm; confirmed,
// the items go to the Trash through the deletion engine, whatever the
// "deleteMode" setting (the dialog promises undo), and the result becomes a
// toast and the mascot's reaction. GUI thread; owned by its hero.
class PemmoFeeder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the big mascot's own")
    // A meal waits for confirmation.
    Q_PROPERTY(bool hasPlan READ hasPlan NOTIFY planChanged)
    // "caution" with the user's own files in it, else "normal".
    Q_PROPERTY(QString tone READ tone NOTIFY planChanged)
    // Bytes, as a number QML reads.
    Q_PROPERTY(double totalBytes READ totalBytesValue NOTIFY planChanged)
    Q_PROPERTY(int count READ count NOTIFY planChanged)
    Q_PROPERTY(bool personal READ personal NOTIFY planChanged)
    Q_PROPERTY(int skipped READ skipped NOTIFY planChanged)
    // One row per item: symbol, personal, title, detail (the path, home as
    // "~") and bytes.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY planChanged)
public:
    explicit PemmoFeeder(PemmoHeroState &hero);

    bool hasPlan() const { return m_plan.has_value(); }
    const std::optional<PemmoFeastPlan> &plan() const { return m_plan; }
    QString tone() const;
    qint64 totalBytes() const { return m_plan ? m_plan->totalBytes() : 0; }
    double totalBytesValue() const { return double(totalBytes()); }
    int count() const { return m_plan ? int(m_plan->items.size()) : 0; }
    bool personal() const { return m_plan && m_plan->hasPersonalFiles(); }
    int skipped() const { return m_plan ? m_plan->skipped : 0; }
    QVariantList rows() const;

    // A drop of file URLs (others are skipped).
    Q_INVOKABLE void drop(const QList<QUrl> &urls);
    // The same for paths.
    void feed(const QStringList &paths);
    // The dialog's two answers.
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void confirm();

signals:
    void planChanged();
    // The paths were sorted (and the meal measured); tests wait for it.
    void dropSorted();
    // A confirmed meal was eaten (or not): the engine's result.
    void eaten(const RemoveResult &result);

private:
    struct Sorted
    {
        QList<FileItem> items;
        QList<PemmoFeast::Taste> tastes;
        QStringList apps;
        QList<PemmoFeast::Verdict> refusals;
    };
    static Sorted sort(const QStringList &paths);
    void sortedIn(const Sorted &sorted);
    void ate(const RemoveResult &result);
    PemmoTask toUninstaller(QString app);
    bool bounce() const;

    PemmoHeroState &m_hero;
    std::optional<PemmoFeastPlan> m_plan;
};
