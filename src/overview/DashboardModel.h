#pragma once

#include "cleaning/JunkReviewSession.h"
#include "foundation/MemoryPressure.h"
#include "foundation/Toast.h"
#include "overview/AssistantFacts.h"
#include "overview/AttentionRules.h"
#include "overview/HomeOrbLook.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariant>

class CheckupModel;
class JunkModel;
class SecurityModel;

// The "needs attention" tiles, keyed by their id.
class HomeAttentionList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the overview page")
public:
    enum Role { IdRole = Qt::UserRole + 1, SymbolRole, TitleRole, DetailRole, WarnRole };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<HomeAttention> &items() const { return m_items; }
    // Replaces the list; rows that stay keep their identity.
    void update(const QList<HomeAttention> &items);

private:
    QList<HomeAttention> m_items;
};

// The Overview page's state, derived from the junk model, the checkup, the
// security model and the window's status figures: the phase, the headline,
// the orb, the status line, the status tiles and the attention list. Runs the
// page's intents; the window follows its requests (pages, sheets).
class DashboardModel : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Dashboard)
    QML_SINGLETON
    Q_PROPERTY(QString phase READ phaseName NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    Q_PROPERTY(QVariantMap orb READ orb NOTIFY changed)
    Q_PROPERTY(QVariantList statusLine READ statusLine NOTIFY changed)
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    Q_PROPERTY(HomeAttentionList *attention READ attention CONSTANT)
    Q_PROPERTY(bool attentionShown READ attentionShown NOTIFY changed)
    Q_PROPERTY(QString mood READ mood NOTIFY changed)
    Q_PROPERTY(QString prop READ prop NOTIFY changed)
    Q_PROPERTY(bool patrolling READ patrolling NOTIFY changed)
    Q_PROPERTY(JunkReviewSession *review READ review NOTIFY reviewChanged)

public:
    enum class Phase { idle, scanning, cleaning, results, empty, incomplete, cleaned, failed };

    DashboardModel(JunkModel &junk, CheckupModel &checkup, SecurityModel &security, QObject *parent = nullptr);
    ~DashboardModel() override;
    static DashboardModel &shared();
    static DashboardModel *create(QQmlEngine *, QJSEngine *);

    // Figures the window owns, handed in as they change.
    void setDisk(qint64 free, qint64 total);
    void setMemory(qint64 used, qint64 total);
    void setHasFDA(bool value);
    void setCrash(const std::optional<OverviewFacts::Crash> &crash);
    void setMemoryPressure(MemoryPressure::Value level);

    Phase phase() const;
    QString phaseName() const;
    bool busy() const;
    QString headline() const;
    HomeOrbLook orbLook() const;
    // The orb's figure after a clean-up that removed `removedBytes`, of which
    // `trashedBytes` went to the Trash: the space freed as the journal counts
    // it for the run, or what went to the Trash when nothing left the disk.
    static QString doneText(qint64 removedBytes, qint64 trashedBytes);
    // The orb's look as the view draws it (HomeOrbLook::toVariant).
    QVariantMap orb() const;
    // Pieces of the line under the orb: {text, link (empty: plain text)};
    // a piece with text "·" is a separator.
    QVariantList statusLine() const;
    // The three status tiles: {id, symbol, value, label, tone, tooltip}.
    QVariantList tiles() const;
    HomeAttentionList *attention() const { return m_attention; }
    bool attentionShown() const { return !busy() && m_attention->rowCount() > 0; }
    QString mood() const;
    QString prop() const;
    bool patrolling() const;
    JunkReviewSession *review() const { return m_review; }
    OverviewFacts facts() const;
    // The last checkup as the assistant's to-do reply reads it.
    AssistantFacts::Checkup assistantCheckup() const;

    // The orb's tap.
    Q_INVOKABLE void tapOrb();
    // A link of the status line: "details", "checkAgain", "undo", "cleaned".
    Q_INVOKABLE void openLink(const QString &link);
    // A status tile: "cleanable", "memory", "freeSpace".
    Q_INVOKABLE void openTile(const QString &tile);
    // An attention tile.
    Q_INVOKABLE void performAttention(int row);
    void perform(const HomeAttention::Action &action);
    // Fresh memory figures and pressure level, read off the GUI thread.
    Q_INVOKABLE void refreshMemory();

signals:
    void changed();
    void reviewChanged();
    // Requests the window carries out.
    void navigateRequested(const QString &page);
    void permissionsRequested();
    void releaseRequested();
    void memoryRefreshRequested();
    // A question for the assistant, sent once its page shows.
    void askRequested(const QString &question);
    // Feedback for the window's toast (a log that cannot be opened here).
    void toastRequested(const Toast &toast);

private:
    void update();
    void clean();
    void startCheckup();
    void closeReview();
    bool planHasItems() const;
    qint64 planBytes() const;

    JunkModel &m_junk;
    CheckupModel &m_checkup;
    SecurityModel &m_security;
    HomeAttentionList *m_attention;
    qint64 m_diskFree = 0;
    qint64 m_diskTotal = 0;
    qint64 m_memoryUsed = 0;
    qint64 m_memoryTotal = 0;
    bool m_hasFDA = false;
    std::optional<OverviewFacts::Crash> m_crash;
    MemoryPressure::Value m_pressure = MemoryPressure::normal;
    // The plan of the current categories (rebuilt when they change).
    qsizetype m_planItems = 0;
    qint64 m_planBytes = 0;
    bool m_needsReview = false;
    QPointer<JunkReviewSession> m_review;
};
