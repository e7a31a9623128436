/*
 * Holds the one stage and look that the mascot views draw. Both are read at construction and again
 * by refresh(), or set directly by the big mascot; a signal goes out only when a value really
 * differs, so repeated refreshes cost the views nothing.
 */
#include "mascot/PemmoAppearance.h"

#include "foundation/Clock.h"
#include "mascot/PemmoMemory.h"

#include <QGuiApplication>

PemmoAppearance &PemmoAppearance::shared()
{
    // Never deleted, so references to it stay valid until the process ends.
    static PemmoAppearance *appearance = new PemmoAppearance(true);
    return *appearance;
}

PemmoAppearance *PemmoAppearance::create(QQmlEngine *, QJSEngine *)
{
    PemmoAppearance *appearance = &shared();
    // Without this the QML engine could take ownership of the shared object and delete it while
    // C++ still uses it.
    QJSEngine::setObjectOwnership(appearance, QJSEngine::CppOwnership);
    return appearance;
}

PemmoAppearance::PemmoAppearance(bool followActivation, QObject *parent)
    : QObject(parent)
{
    const std::optional<PemmoMemory> memory = PemmoMemory::load();
    m_stage = memory ? memory->stage() : PemmoStage::liquid;
    m_look = PemmoLook::forDate(Clock::shared().now());
    // The cast fails in a program without a GUI application, which has no activation to follow.
    if (followActivation && qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                refreshNow();
        });
    }
}

void PemmoAppearance::refreshNow()
{
    refresh(Clock::shared().now());
}

void PemmoAppearance::refresh(const QDateTime &now)
{
    const PemmoLook look = PemmoLook::forDate(now);
    if (look != m_look) {
        m_look = look;
        emit lookChanged();
    }
    const std::optional<PemmoMemory> memory = PemmoMemory::load();
    // The look is already updated by now; only the stage waits, both while a growth is pending and
    // when no memory is stored.
    if (!memory || memory->pendingGrowth)
        return;
    const PemmoStage stage = memory->stage();
    if (stage != m_stage) {
        m_stage = stage;
        emit stageChanged();
    }
}

void PemmoAppearance::setStage(PemmoStage stage)
{
    if (stage == m_stage)
        return;
    m_stage = stage;
    emit stageChanged();
}

void PemmoAppearance::setLook(PemmoLook look)
{
    if (look == m_look)
        return;
    m_look = look;
    emit lookChanged();
}

#include "moc_PemmoAppearance.cpp"
