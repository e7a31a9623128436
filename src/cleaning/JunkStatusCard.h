#pragma once

#include "cleaning/JunkDeletionPlan.h"
#include "foundation/ClockTimer.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class JunkModel;
class JunkRowCache;

// The first row of the junk result list: after a clean-up what happened,
// before one which selected items will be skipped because their applications
// run; opened, the applications to quit, the files that could not be removed
// and the way to restore what went to the Trash. A clean-up that left nothing
// to act on (no failures, nothing skipped) shows for as long as the window's
// clean-up feedback, then the card goes; the journal keeps the record.
class JunkStatusCard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the junk page")
    Q_PROPERTY(bool visible READ visible NOTIFY changed)
    Q_PROPERTY(bool warns READ warns NOTIFY changed)
    Q_PROPERTY(QString outcome READ outcome NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(bool skips READ skips NOTIFY changed)
    Q_PROPERTY(bool failures READ failures NOTIFY changed)
    Q_PROPERTY(QString quitSentence READ quitSentence CONSTANT)
    Q_PROPERTY(QVariantList runningApps READ runningApps NOTIFY changed)
    Q_PROPERTY(QVariantList failureRows READ failureRows NOTIFY changed)
    Q_PROPERTY(bool canRestore READ canRestore NOTIFY changed)

public:
    JunkStatusCard(const JunkRowCache *rows, QObject *parent = nullptr);

    void setModel(JunkModel *model);
    void update(const JunkDeletionPlan &currentPlan);

    bool visible() const;
    bool warns() const { return failures() || skips(); }
    bool failures() const;
    // What the last clean-up did: "none" (nothing done), "partial" (some
    // items done, some failed), "done", or empty while there is no result.
    QString outcome() const;
    bool skips() const { return !m_plan.blocked.isEmpty(); }
    QString title() const;
    QString detail() const;
    QString quitSentence() const;
    // Bundle ids of the running owners of the skipped items, sorted, unique.
    QStringList runningOwnerIDs() const;
    QVariantList runningApps() const;
    QVariantList failureRows() const;
    bool canRestore() const;

    // Asks the model to bring the last clean-up's Trash items back.
    Q_INVOKABLE void restore();

    // How long the card of a clean-up with nothing left to act on stays.
    static constexpr int shownMs = 4000;
    // For tests: the wait after which such a card goes, on the shared clock.
    ClockTimer &settleTimer() { return m_settle; }

signals:
    void changed();

private:
    QPointer<JunkModel> m_model;
    const JunkRowCache *m_rows;
    JunkDeletionPlan m_plan;
    ClockTimer m_settle;
    bool m_settled = false; // the last clean-up's card has had its time
};
