/*
 * Turns the host's inputs, the brain's state and the machine's condition into one View, and drives
 * the brain from it. Setters ignore an unchanged value, and those that alter the picture call
 * update(), which recomputes the View, compares it with the last one, passes on the walking room
 * and mode, and emits changed(). Being on screen and in front together make the scene active,
 * which gates the motion loop and the condition poll. Becoming visible or active also leads to a
 * check-in and a quiet measurement. Stage and vitals live outside the View, so their changes are
 * announced separately.
 */
#include "mascot/PemmoHeroState.h"

#include "foundation/Clock.h"
#include "foundation/CoreSettings.h"
#include "mascot/MascotSettings.h"
#include "mascot/PemmoAppearance.h"
#include "mascot/PemmoBrain.h"
#include "mascot/PemmoDrawNames.h"
#include "mascot/PemmoFeeder.h"
#include "mascot/PemmoGaze.h"
#include "mascot/PemmoMachine.h"
#include "mascot/PemmoRhythm.h"
#include "mascot/PemmoSenses.h"
#include "mascot/PemmoTreats.h"

#include <QGuiApplication>

PemmoHeroState::PemmoHeroState(QObject *parent)
    : QObject(parent)
    , m_brain(std::make_unique<PemmoBrain>())
    , m_sampler(
          this, [] { return PemmoMachine::shared().readMachine(); },
          [this](const PemmoVitals::Readings &readings) {
              // Taking the flag resets it to quiet, the neutral start for the next group of
              // requests.
              const bool quiet = std::exchange(m_quietPending, true);
              applyVitals(PemmoMachine::shared().measure(readings), quiet);
          })
{
    m_feeder = new PemmoFeeder(*this);
    m_active = PemmoSenses::host().applicationActive();
    m_memory = PemmoMemory::load();
    // Set directly, not through setStage(), so construction announces no growth; the body top sent
    // to the brain below depends on it.
    m_stage = m_memory ? PemmoStage::forAffinity(m_memory->affinity) : PemmoStage::liquid;

    PemmoBrain &brain = *m_brain;
    // Twenty-four frames a second, as the small figures' timeline: the big
    // figure costs the most to draw.
    brain.setFrameInterval(42);
    brain.setSize(m_size);
    brain.setBodyTop(bodyTopFor(m_stage));
    brain.setChatty(MascotSettings::pemmoChatty.get());
    brain.setWisdom(MascotSettings::pemmoWisdom.get());
    // Chattiness also decides whether the host's status may fill the bubble, hence the update();
    // wisdom has no part in the View and needs none.
    MascotSettings::pemmoChatty.onChanged(this, [this] {
        m_brain->setChatty(MascotSettings::pemmoChatty.get());
        update();
    });
    MascotSettings::pemmoWisdom.onChanged(this, [this] { m_brain->setWisdom(MascotSettings::pemmoWisdom.get()); });
    MascotSettings::pemmoLookByTime.onChanged(this, [this] { m_brain->refreshLook(Clock::shared().now(), false); });

    // What the view shows moves with the brain.
    for (auto signal : {&PemmoBrain::motionChanged, &PemmoBrain::sleepyChanged, &PemmoBrain::moodOverrideChanged,
                        &PemmoBrain::bubbleChanged, &PemmoBrain::lookChanged, &PemmoBrain::hostChanged})
        connect(&brain, signal, this, &PemmoHeroState::update);
    connect(&brain, &PemmoBrain::lookChanged, this,
            [this] { PemmoAppearance::shared().setLook(m_brain->currentLook()); });

    // The signal also comes when there is no point, so a pointer position must exist before the
    // mascot is woken.
    connect(&PemmoGaze::shared(), &PemmoGaze::pointChanged, this, [this] {
        if (sceneActive() && PemmoGaze::shared().point())
            m_brain->wake(m_motionAllowed);
    });
    connect(&PemmoMachine::shared(), &PemmoMachine::figuresChanged, this, [this] {
        if (m_shown)
            refreshVitals(false);
    });
    // The 1.6 s go to digest() as its initial wait. A treat that comes while the hero is hidden is
    // not handled here; the check-in on the next showing reloads the memory.
    connect(&PemmoTreats::shared(), &PemmoTreats::treat, this, [this] {
        if (m_shown)
            reloadMemory(1.6);
    });
    // Without a GUI application there is no state signal to follow, and activity changes only
    // through setApplicationActive() or setSenses().
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { setApplicationActive(state == Qt::ApplicationActive); });
    }
    // Only the interval is set here; update() starts and stops the timer with the scene.
    m_conditionPoll.setInterval(conditionPollMs);
    connect(&m_conditionPoll, &QTimer::timeout, this, [this] { refreshVitals(false); });
    // Gives update() a baseline to compare with, without emitting or sending a mode. The hero is
    // not shown yet, so this View has its mode off.
    m_view = computeView();
}

PemmoHeroState::~PemmoHeroState()
{
    // The brain's waits (greeting, digestion, remarks) go first: none of
    // them resumes into a hero that is going.
    m_brain.reset();
}

// A null pointer returns to the host's senses. Activity is read again at once, because the new
// source may disagree with the old one.
void PemmoHeroState::setSenses(PemmoSenses *senses)
{
    m_senses = senses;
    m_brain->setSenses(senses);
    setApplicationActive((senses ? *senses : PemmoSenses::host()).applicationActive());
}

// --- Rules -----------------------------------------------------------------------

PemmoHeroState::Mode PemmoHeroState::modeFor(bool motionAllowed, bool sceneActive, const QString &prop, bool patrolling,
                                             bool busy)
{
    // The order of the tests is the priority: a still or hidden scene beats the broom, the broom
    // beats patrolling, and patrolling beats busy. A busy hero that patrols therefore keeps
    // walking, while one that is merely busy gets no loop.
    if (!motionAllowed || !sceneActive)
        return Mode::off;
    if (prop == QLatin1String("broom"))
        return Mode::sweep;
    if (patrolling)
        return Mode::patrol;
    return busy ? Mode::off : Mode::idle;
}

QString PemmoHeroState::modeName(Mode mode)
{
    switch (mode) {
    case Mode::off:
        return QStringLiteral("off");
    case Mode::idle:
        return QStringLiteral("idle");
    case Mode::patrol:
        return QStringLiteral("patrol");
    case Mode::sweep:
        return QStringLiteral("sweep");
    }
    return {};
}

// The brain's override wins outright. After it, a mood other than happy from the host is kept, and
// only a happy one gives way to sleepiness, then to the machine's condition, then to the outfit. A
// happy, awake mascot on a hot machine in its offWork look is worried, not proud.
PemmoMood PemmoHeroState::moodFor(std::optional<PemmoMood> override, PemmoMood mood, bool sleepy,
                                  const PemmoVitals &vitals, PemmoLook look)
{
    if (override)
        return *override;
    if (sleepy)
        return mood == PemmoMood::happy ? PemmoMood::sleepy : mood;
    if (mood != PemmoMood::happy)
        return mood;
    if (vitals.disk == PemmoVitals::Disk::crowded || vitals.hot)
        return PemmoMood::worried;
    switch (look.value()) {
    case PemmoLook::offWork:
        return PemmoMood::proud;
    case PemmoLook::sleep:
        return PemmoMood::sleepy;
    case PemmoLook::nightOwl:
        return PemmoMood::focused;
    default:
        return PemmoMood::happy;
    }
}

// A track of 400 with a figure of 126 leaves 200 − 69.3 = 130.7 either side; a track of 100 would
// give −19.3 and is held at 0, so the mascot stands still.
double PemmoHeroState::halfWidthFor(double trackWidth, double size)
{
    return std::max(0.0, trackWidth * 0.5 - size * 0.55);
}

double PemmoHeroState::bodyTopFor(PemmoStage stage)
{
    switch (stage.value()) {
    case PemmoStage::liquid:
        return 0.56;
    case PemmoStage::cup:
        return 0.38;
    default:
        return 0.25;
    }
}

bool PemmoHeroState::bubbleLeftFor(const QVariant &choice, double x)
{
    // Only a real bool counts as a choice. An undefined value, or one of another type, is not
    // converted but leaves the side to the position: 0.3 is still right, 0.31 is left.
    if (choice.typeId() == QMetaType::Bool)
        return choice.toBool();
    return x > 0.3;
}

QString PemmoHeroState::bubbleFor(const std::optional<QString> &brainLine, bool busy, int chatty, const QString &status)
{
    // Presence decides, not content: an empty line from the brain still keeps the status out.
    if (brainLine)
        return *brainLine;
    if (busy && chatty >= 1 && !status.isEmpty())
        return status;
    return {};
}

// --- Inputs ----------------------------------------------------------------------

QString PemmoHeroState::mood() const
{
    return PemmoMoods::rawValue(m_mood);
}

void PemmoHeroState::setMood(const QString &mood)
{
    // An unknown name falls back to happy instead of being refused.
    const PemmoMood value = PemmoMoods::fromRawValue(mood).value_or(PemmoMood::happy);
    if (value == m_mood)
        return;
    const PemmoMood before = std::exchange(m_mood, value);
    m_brain->moodChanged(before, value, m_motionAllowed);
    emit inputsChanged();
    update();
}

void PemmoHeroState::setBusy(bool on)
{
    if (on == m_busy)
        return;
    m_busy = on;
    emit inputsChanged();
    update();
    // Remarks are withheld while busy, so the machine is measured again, not quietly, once the
    // work ends.
    if (!on && m_shown)
        refreshVitals(false);
}

void PemmoHeroState::setProp(const QString &prop)
{
    if (prop == m_prop)
        return;
    m_prop = prop;
    emit inputsChanged();
    update();
}

void PemmoHeroState::setPatrolling(bool on)
{
    if (on == m_patrolling)
        return;
    m_patrolling = on;
    emit inputsChanged();
    update();
}

void PemmoHeroState::setStatus(const QString &status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit inputsChanged();
    update();
}

void PemmoHeroState::setRemark(const QString &remark)
{
    if (remark == m_remark)
        return;
    m_remark = remark;
    emit inputsChanged();
    // The remark goes straight to the brain and is not in the View, so no update() is needed. When
    // chattiness is below 1 it is stored but not said, and raising the setting later does not
    // bring it back. Repeating a text takes a different value in between, such as an empty one.
    if (!remark.isEmpty() && m_brain->chatty() >= 1)
        m_brain->say(remark, 3.2);
}

void PemmoHeroState::setSize(double size)
{
    if (size == m_size)
        return;
    m_size = size;
    m_brain->setSize(size);
    emit inputsChanged();
    update();
}

void PemmoHeroState::setTrackWidth(double width)
{
    if (width == m_trackWidth)
        return;
    m_trackWidth = width;
    emit inputsChanged();
    update();
}

void PemmoHeroState::setBubbleOnLeft(const QVariant &choice)
{
    // QVariant compares across numeric types, so 0 equals false; the types are compared as well
    // because bubbleLeftFor() treats the two differently.
    if (choice == m_bubbleOnLeft && choice.typeId() == m_bubbleOnLeft.typeId())
        return;
    m_bubbleOnLeft = choice;
    emit inputsChanged();
    update();
}

void PemmoHeroState::setMotionAllowed(bool on)
{
    if (on == m_motionAllowed)
        return;
    m_motionAllowed = on;
    emit inputsChanged();
    update();
}

void PemmoHeroState::setShown(bool on)
{
    if (on == m_shown)
        return;
    m_shown = on;
    emit inputsChanged();
    // Runs before arrived(), so the mode and the poll already match the visible scene when the
    // visit begins.
    update();
    if (on)
        arrived();
}

void PemmoHeroState::setApplicationActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    update();
    // A hidden hero follows the activity in its View but neither greets nor notes a visit;
    // arrived() catches up when it is shown.
    if (!m_shown)
        return;
    if (active) {
        checkIn();
        refreshVitals(true);
    } else {
        m_brain->noteSeen(Clock::shared().now());
    }
}

// --- Outputs ---------------------------------------------------------------------

QString PemmoHeroState::stageName() const
{
    return PemmoDrawNames::name(m_stage);
}

QString PemmoHeroState::shownMood() const
{
    return PemmoMoods::rawValue(m_view.mood);
}

QString PemmoHeroState::disk() const
{
    switch (m_vitals.disk) {
    case PemmoVitals::Disk::roomy:
        return QStringLiteral("roomy");
    case PemmoVitals::Disk::tight:
        return QStringLiteral("tight");
    case PemmoVitals::Disk::crowded:
        return QStringLiteral("crowded");
    }
    return {};
}

int PemmoHeroState::crowdLevel() const
{
    // The figure's widening follows from this level: crowded gives 2, hence 0.10 for crowdX and
    // 0.06 for crowdY.
    return m_vitals.disk == PemmoVitals::Disk::crowded ? 2 : m_vitals.disk == PemmoVitals::Disk::tight ? 1 : 0;
}

int PemmoHeroState::sweatDrops() const
{
    // One is also the answer when nothing is wrong; whether drops appear at all is told by
    // sweating.
    return m_vitals.disk == PemmoVitals::Disk::crowded && m_vitals.hot ? 2 : 1;
}

double PemmoHeroState::sweatLower() const
{
    switch (m_stage.value()) {
    case PemmoStage::liquid:
        return 0.12;
    case PemmoStage::cup:
        return 0.05;
    default:
        return 0;
    }
}

// Changes nothing itself, so it can be run after any input; only update() and the constructor
// store its result.
PemmoHeroState::View PemmoHeroState::computeView() const
{
    const PemmoBrain &brain = *m_brain;
    View view;
    view.sceneActive = sceneActive();
    view.mode = modeFor(m_motionAllowed, view.sceneActive, m_prop, m_patrolling, m_busy);
    view.busyAnimating = m_busy && m_motionAllowed && view.sceneActive;
    view.halfWidth = halfWidthFor(m_trackWidth, m_size);
    view.mood = moodFor(brain.moodOverride(), m_mood, brain.sleepy(), m_vitals, brain.currentLook());
    view.gazeFollows = m_motionAllowed && !brain.sleepy();
    view.bubbleLeft = bubbleLeftFor(m_bubbleOnLeft, brain.x());
    view.bubbleText = bubbleFor(brain.bubble(), m_busy, brain.chatty(), m_status);
    // Points back towards the middle: −1 when standing right of it, +1 when left of it or exactly
    // on it.
    view.side = brain.x() > 0 ? -1 : 1;
    view.dozeLetter = brain.sleepy() && m_motionAllowed;
    view.sweating = (m_vitals.disk == PemmoVitals::Disk::crowded || m_vitals.hot) && !brain.sleepy();
    return view;
}

void PemmoHeroState::update()
{
    const View view = computeView();
    // Must come before m_view is replaced, since the old width is needed to see the change.
    if (view.halfWidth != m_view.halfWidth)
        m_brain->setHalfWidth(view.halfWidth);
    if (view == m_view)
        return;
    // Stored before applyMode(), which reads the mode from m_view.
    m_view = view;
    applyMode();
    // Comparing with the timer's own state leaves a running poll alone. Calling start() on every
    // change would restart its 30 s, and frequent updates could keep it from ever firing.
    if (view.sceneActive != m_conditionPoll.isActive()) {
        if (view.sceneActive)
            m_conditionPoll.start();
        else
            m_conditionPoll.stop();
    }
    emit changed();
}

void PemmoHeroState::applyMode()
{
    // Off with motion allowed (the program in the background, the hero
    // hidden) leaves the mascot where it stands; off because motion is
    // reduced brings it back to the middle, awake.
    const QString next = m_view.mode != Mode::off ? modeName(m_view.mode)
                         : m_motionAllowed        ? QStringLiteral("hold")
                                                  : QStringLiteral("off");
    // Most View changes leave the mode as it was, and the brain is not told again. m_brainMode
    // begins empty, so the first call gets through.
    if (next == m_brainMode)
        return;
    m_brainMode = next;
    m_brain->setMode(next);
}

// The stage is not in the View, so the change is announced here and not left to update(). The
// brain gets the new body top and the shared appearance the new stage first, so listeners find all
// three in step.
void PemmoHeroState::setStage(PemmoStage stage)
{
    if (stage == m_stage)
        return;
    m_stage = stage;
    m_brain->setBodyTop(bodyTopFor(stage));
    PemmoAppearance::shared().setStage(stage);
    emit changed();
}

void PemmoHeroState::arrived()
{
    // The rhythm is started ahead of the check-in, which refreshes the outfit, and the late-night
    // outfit depends on that rhythm.
    PemmoRhythm::shared().start();
    checkIn();
    refreshVitals(true);
}

#include "moc_PemmoHeroState.cpp"
