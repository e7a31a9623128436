/*
 * Makes one free-up plan at a time and keeps the latest as the current one for QML. make() turns
 * the question into a target, builds the plan with the host, and passes it to show() before the
 * caller's future finishes. setHost() must come first: without a host, make() only returns the
 * last request's future.
 */
#include "storage/FreeUpPlans.h"
#include "foundation/IfAlive.h"

FreeUpPlans::FreeUpPlans(QObject *parent)
    : QObject(parent)
{
}

FreeUpPlans &FreeUpPlans::shared()
{
    static FreeUpPlans *instance = new FreeUpPlans;
    return *instance;
}

FreeUpPlans *FreeUpPlans::create(QQmlEngine *, QJSEngine *)
{
    FreeUpPlans *plans = &shared();
    // The object has no parent and is never deleted here, so the QML engine must not own it.
    QJSEngine::setObjectOwnership(plans, QJSEngine::CppOwnership);
    return plans;
}

QFuture<FreeUpPlan *> FreeUpPlans::make(const QString &question)
{
    if (m_making || !m_host)
        return m_pending;
    m_making = true;
    emit makingChanged();
    m_pending =
        FreeUpPlan::make(FreeUpPlan::parseTarget(question), *m_host).then(qApp, ifAlive(this, [this](FreeUpPlan *plan) {
                                                                              show(plan);
                                                                              // Cleared after show(), so listeners to planChanged
                                                                              // still see making as true.
                                                                              m_making = false;
                                                                              emit makingChanged();
                                                                              return plan;
                                                                          }));
    return m_pending;
}

void FreeUpPlans::show(FreeUpPlan *plan)
{
    if (plan == m_plan)
        return;
    if (plan)
        plan->setParent(this);
    // The plan before goes unless a reply took it over (the reply keeps
    // showing it); a plan that is running finishes before it goes.
    if (m_plan && m_plan->parent() == this && !m_plan->running())
        m_plan->deleteLater();
    m_plan = plan;
    emit planChanged();
}

#include "moc_FreeUpPlans.cpp"
