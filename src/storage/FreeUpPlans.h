#pragma once

#include "foundation/Feedback.h"
#include "storage/FreeUpHost.h"
#include "storage/FreeUpPlan.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <optional>

// Where free-up plans are made and the plan card finds its plan: the
// application hands in the host once; whoever asks for space gets a plan
// here. QML sees the shared instance as `FreeUpPlans`.
class FreeUpPlans : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The plan made last; null before the first.
    Q_PROPERTY(FreeUpPlan *plan READ plan NOTIFY planChanged)
    Q_PROPERTY(bool making READ making NOTIFY makingChanged)
public:
    static FreeUpPlans &shared();
    static FreeUpPlans *create(QQmlEngine *, QJSEngine *);

    // Takes no ownership; the host lives as long as the program.
    void setHost(FreeUpHost *host) { m_host = host; }
    FreeUpHost *host() const { return m_host; }

    FreeUpPlan *plan() const { return m_plan; }
    bool making() const { return m_making; }

    // Builds a plan for the target named in `question` (if any) and makes it
    // the current one. Returns at once while a plan is being made.
    QFuture<FreeUpPlan *> make(const QString &question);
    Q_INVOKABLE void makeFor(const QString &question) { make(question); }
    // Shows the given plan (a plan made elsewhere); takes it over.
    void show(FreeUpPlan *plan);

    // The card's "Review / Undo".
    Q_INVOKABLE void openJournal() { emit feedback(Feedback::openPage(QStringLiteral("journal"))); }

signals:
    void planChanged();
    void makingChanged();
    // What the window shows for this page: the journal it asks for.
    void feedback(const Feedback &feedback);

private:
    // One instance, shared(): QML's singleton asks create() for it.
    explicit FreeUpPlans(QObject *parent = nullptr);
    FreeUpHost *m_host = nullptr;
    QPointer<FreeUpPlan> m_plan;
    bool m_making = false;
    QFuture<FreeUpPlan *> m_pending;
};
