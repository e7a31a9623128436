#pragma once

#include "mascot/PemmoCurve.h"
#include "mascot/PemmoFlavor.h"
#include "mascot/PemmoLook.h"
#include "mascot/PemmoMarks.h"
#include "mascot/PemmoMemory.h"
#include "mascot/PemmoMood.h"
#include "mascot/PemmoRandom.h"
#include "mascot/PemmoTask.h"
#include "mascot/PemmoTimeline.h"
#include "mascot/PemmoVitals.h"

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QSizeF>
#include <QVariant>
#include <list>
#include <memory>
#include <optional>
#include <vector>

class PemmoGaze;
class PemmoSenses;

// The live state of one mascot on screen: every value its figure is drawn
// from, and the behaviour that changes them over time (blinking, walking
// with footprints, dozing, patrolling during scans, sweeping crumbs during
// clean-ups, speaking, dressing for the hour). Views draw from it and never
// animate the mascot themselves: each animated value here has a target and a
// curve, and the brain reports the shown values while they move. Everything
// timed runs on the shared clock through the brain's timeline. GUI thread.
class PemmoBrain : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Animated values (motionChanged while any of them moves).
    Q_PROPERTY(double blink READ blink NOTIFY motionChanged)
    Q_PROPERTY(QVariant lookOverride READ lookOverrideValue NOTIFY motionChanged)
    Q_PROPERTY(double squash READ squash NOTIFY motionChanged)
    Q_PROPERTY(double hop READ hop NOTIFY motionChanged)
    Q_PROPERTY(double spin READ spin NOTIFY motionChanged)
    Q_PROPERTY(double x READ x NOTIFY motionChanged)
    Q_PROPERTY(QSizeF dragOffset READ drag NOTIFY motionChanged)
    Q_PROPERTY(double lean READ lean NOTIFY motionChanged)
    // The timeline's time (seconds) when the shown values were last
    // announced: views fade marks on the motion's own frames.
    Q_PROPERTY(double frameTime READ frameTime NOTIFY motionChanged)
    // Stepped values.
    Q_PROPERTY(double facing READ facing NOTIFY facingChanged)
    Q_PROPERTY(bool sitting READ sitting NOTIFY sittingChanged)
    Q_PROPERTY(bool peeking READ peeking NOTIFY peekingChanged)
    Q_PROPERTY(QString moodOverride READ moodOverrideRaw NOTIFY moodOverrideChanged)
    Q_PROPERTY(QString bubble READ bubbleText NOTIFY bubbleChanged)
    Q_PROPERTY(bool sleepy READ sleepy NOTIFY sleepyChanged)
    Q_PROPERTY(int zzz READ zzz NOTIFY zzzChanged)
    Q_PROPERTY(int celebrate READ celebrate NOTIFY celebrateChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)
    Q_PROPERTY(QString look READ lookRaw NOTIFY lookChanged)
    Q_PROPERTY(bool water READ water NOTIFY waterChanged)
    Q_PROPERTY(bool hungry READ hungry NOTIFY hungryChanged)
    Q_PROPERTY(bool night READ night NOTIFY nightChanged)
    Q_PROPERTY(QVariantList hearts READ heartsValue NOTIFY heartsChanged)
    Q_PROPERTY(QVariantList prints READ printsValue NOTIFY printsChanged)
    Q_PROPERTY(QVariantList crumbs READ crumbsValue NOTIFY crumbsChanged)
    // Set by the host from its layout and settings.
    Q_PROPERTY(double halfWidth READ halfWidth WRITE setHalfWidth NOTIFY hostChanged)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY hostChanged)
    Q_PROPERTY(int chatty READ chatty WRITE setChatty NOTIFY hostChanged)
    // "off", "hold", "idle", "patrol", "sweep", "mini" or "miniActive": the
    // one loop that runs (see setMode).
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)
public:
    enum class RubZone { head, belly };

    explicit PemmoBrain(QObject *parent = nullptr);
    ~PemmoBrain() override;

    // For tests: a fixed seed for the dice and scripted senses (not owned).
    void setRandomSeed(quint64 seed) { m_random.reseed(seed); }
    void setSenses(PemmoSenses *senses);
    PemmoTimeline &timeline() { return m_timeline; }
    PemmoRandom &random() { return m_random; }

    // --- Shown values ----------------------------------------------------
    double blink() const { return shown(m_blink); }
    std::optional<QSizeF> lookOverride() const;
    // Flatter while hungry, whatever else moves the body.
    // Flatter while hungry, whatever else moves the body.
    double squash() const { return shown(m_squash) - 0.06 * shown(m_hungryPose); }
    double hop() const { return shown(m_hop); }
    double spin() const { return shown(m_spin); }
    double x() const { return shown(m_x); }
    QSizeF drag() const { return {shown(m_dragX), shown(m_dragY)}; }
    double lean() const { return shown(m_lean); }
    double frameTime() const { return double(PemmoTimeline::nowMs()) / 1000.0; }
    double facing() const { return m_facing; }
    bool sitting() const { return m_sitting; }
    bool peeking() const { return m_peeking; }
    std::optional<PemmoMood> moodOverride() const { return m_moodOverride; }
    std::optional<QString> bubble() const { return m_bubble; }
    bool sleepy() const { return m_sleepy; }
    int zzz() const { return m_zzz; }
    int celebrate() const { return m_celebrate; }
    bool dragging() const { return m_dragging; }
    PemmoLook currentLook() const { return m_look; }
    bool water() const { return m_water; }
    bool hungry() const { return m_hungry; }
    bool night() const { return m_night; }
    const std::vector<PemmoHeart> &hearts() const { return m_hearts; }
    const std::vector<PemmoFootprint> &prints() const { return m_prints; }
    const std::vector<PemmoCrumb> &crumbs() const { return m_crumbs; }
    // Where the animated values are headed.
    double targetX() const { return m_x.target(); }
    double targetSquash() const { return m_squash.target(); }
    double targetHop() const { return m_hop.target(); }
    // True while any animated value moves.
    bool isMoving() const;

    // --- Host settings and bookkeeping -----------------------------------
    double halfWidth() const { return m_halfWidth; }
    void setHalfWidth(double points);
    double size() const { return m_size; }
    void setSize(double points);
    int chatty() const { return m_chatty; }
    void setChatty(int level);
    bool needsHome() const { return m_needsHome; }
    void setNeedsHome(bool on) { m_needsHome = on; }
    bool awayFromMac() const { return m_awayFromMac; }
    bool wisdom() const { return m_wisdom; }
    void setWisdom(bool on) { m_wisdom = on; }
    int dragLines() const { return m_dragLines; }
    double bodyTop() const { return m_bodyTop; }

    // --- Motion primitives (each returns when done or cancelled) ---------
    // Returns after `seconds`, or at once when the running task is cancelled.
    PemmoPause sleep(double seconds) { return PemmoPause(m_timeline, seconds); }
    PemmoTask walk(double target);
    void leaveFootprint(double at, bool left);
    PemmoTask blinkEyes(bool twice);
    PemmoTask jump(double height);
    PemmoTask squish(double amount);
    PemmoTask lookAround();
    PemmoTask stretch();
    // Shows `text` in the bubble for `seconds`; a newer line replaces it at once.
    Q_INVOKABLE void say(const QString &text, double seconds);
    // Wears `mood` for `seconds` over the host's own mood.
    void setMood(PemmoMood mood, double seconds);
    Q_INVOKABLE void setMoodNamed(const QString &mood, double seconds);
    // Puts on the outfit for `date`, with a word on the change when `announce`.
    void refreshLook(const QDateTime &date, bool announce);
    PemmoTask doze(PemmoGaze &gaze);
    PemmoTask remindBreak(int minutes);
    PemmoTask idleAction(bool pointerNear);

    // --- The four loops ---------------------------------------------------
    PemmoTask runLife(PemmoGaze &gaze);
    PemmoTask runPatrol();
    PemmoTask runSweep();
    PemmoTask runMiniLife(bool requireActive);

    // The host's mode: changing it cancels the running loop and starts the
    // next. "off" stops looping and puts the mascot back to the centre,
    // awake; "hold" stops looping and leaves it as it is; "idle" runs the life loop on the shared gaze; "mini" and
    // "miniActive" run the small loop (the latter pauses while the program
    // is in the background).
    QString mode() const { return m_mode; }
    void setMode(const QString &mode);
    // Starts `loop` as the one running loop (tests hand in their own gaze).
    void runLoop(PemmoTask loop);
    // Cancels the running loop; its closing steps run before this returns.
    void stopLoop();

    // Runs `task` on its own, as long as the brain lives (a delayed step).
    void spawn(PemmoTask task);

    // --- Touch ---------------------------------------------------------------
    // A hover event over the figure, at `point` relative to its body frame
    // (top-left origin); `hovering` false when the pointer left. Three quick
    // back-and-forth strokes over the head pet it, over the belly tickle it.
    Q_INVOKABLE void rub(bool hovering, const QPointF &point, bool bounce);
    std::optional<RubZone> rubZoneAt(const QPointF &point) const;
    void petHead(const QDateTime &now, bool bounce);
    void tickleBelly(const QDateTime &now, bool bounce);
    // A touch in the stored memory: +1 affinity for each of the first five of
    // the local day. Nothing (and no memory made) when none is stored.
    std::optional<PemmoMemory> pet(const QDateTime &now);
    // A file is (or is no longer) held over the mascot.
    Q_INVOKABLE void feedHover(bool over, bool bounce);
    Q_INVOKABLE void refuse(const QString &text, bool bounce);
    Q_INVOKABLE void chomp(const QString &text, bool bounce);
    // The figure follows a drag on a rubber band; `fling` is the horizontal
    // release speed as the host measures it, in points per second.
    Q_INVOKABLE void drag(const QSizeF &translation, double fling);
    Q_INVOKABLE void endDrag(const QSizeF &fling);
    Q_INVOKABLE void poke(bool bounce);
    // Lines about the relationship, in order: days together, streak, fondness.
    static QStringList affinityLines(const PemmoMemory &memory);
    // A rubber band: v pulled towards `limit`, never reaching it.
    static double band(double v, double limit);
    // Wakes a dozing mascot (nothing for an awake one).
    Q_INVOKABLE void wake(bool bounce);
    void setBodyTop(double fraction) { m_bodyTop = fraction; }
    // How often the shown values are announced while they move: 42 ms by
    // default, twenty-four frames a second as the small figures' timeline.
    // Each announcement redraws the window the figure is in, and a blink or
    // a hop of a few points looks no smoother at sixty.
    void setFrameInterval(qint64 ms) { m_frameMs = std::max<qint64>(ms, 1); }
    // Late at night (the host's visit check-in sets it).
    void setNight(bool on) { assign(m_night, on, &PemmoBrain::nightChanged); }

    // --- Speech ------------------------------------------------------------
    // An idle line, each said at most once a UTC day ("pemmoSaid"); half the
    // time a saying instead when sayings are on. Silent in simple mode.
    void chatter();
    // A saying that fits the moment (or the moment after a clean-up).
    Q_INVOKABLE void sayWisdom(bool afterClean);
    // How long a line stays up: by the characters a reader sees.
    static double readingTime(const QString &text);
    // Records a visit and gives its greeting (a first meeting when nothing is stored).
    std::optional<PemmoMemory::Greeting> checkIn(const QDateTime &now);
    // The user was seen at `date` (the memory's last visit moves forward).
    void noteSeen(const QDateTime &date);
    PemmoTask greet(PemmoMemory::Greeting greeting, bool bounce);
    static QString greetingLine(const PemmoMemory::Greeting &greeting);
    static std::optional<QString> milestoneLine(int milestone);
    // The word on changing into `look`, with a special one for early Friday evenings.
    static std::optional<QString> lookRemark(PemmoLook look);

    // --- Reactions to care ---------------------------------------------------
    // A digested meal (or only a growth), then the growth announcement.
    PemmoTask onMeal(bool fed, qint64 bytes, int mealsToday, std::optional<PemmoStage> grown, bool bounce);
    static QString mealLine(qint64 bytes, int mealsToday);
    static QString growthLine(PemmoStage stage);
    // Newly collected flavours, in collection order.
    PemmoTask onNewFlavors(QList<PemmoFlavor> flavors, bool bounce);
    // A change of the machine's condition: relief when the disk got roomier,
    // else one remark per kind and UTC day ("pemmoVitalsSaid").
    PemmoTask remarkVitals(PemmoVitals previous, PemmoVitals current, bool quiet, bool bounce);
    std::optional<QString> vitalsLine(const PemmoVitals &vitals);
    // The host's own mood changed (idle, working, done, trouble).
    void moodChanged(PemmoMood from, PemmoMood to, bool bounce);

signals:
    void motionChanged();
    void facingChanged();
    void sittingChanged();
    void peekingChanged();
    void moodOverrideChanged();
    void bubbleChanged();
    void sleepyChanged();
    void zzzChanged();
    void celebrateChanged();
    void draggingChanged();
    void lookChanged();
    void waterChanged();
    void hungryChanged();
    void nightChanged();
    void heartsChanged();
    void printsChanged();
    void crumbsChanged();
    void hostChanged();
    void modeChanged();

protected:
    // Stepped values, written by the behaviour of this brain.
    template<typename T>
    void assign(T &field, const T &value, void (PemmoBrain::*changed)())
    {
        if (field == value)
            return;
        field = value;
        emit(this->*changed)();
    }
    void setSitting(bool on) { assign(m_sitting, on, &PemmoBrain::sittingChanged); }
    void setPeeking(bool on) { assign(m_peeking, on, &PemmoBrain::peekingChanged); }
    void setSleepy(bool on) { assign(m_sleepy, on, &PemmoBrain::sleepyChanged); }
    void setWater(bool on) { assign(m_water, on, &PemmoBrain::waterChanged); }
    void setFacing(double f) { assign(m_facing, f, &PemmoBrain::facingChanged); }
    void addZzz()
    {
        ++m_zzz;
        emit zzzChanged();
    }
    void addCelebrate()
    {
        ++m_celebrate;
        emit celebrateChanged();
    }
    void setBubble(std::optional<QString> text) { assign(m_bubble, text, &PemmoBrain::bubbleChanged); }
    void setMoodOverride(std::optional<PemmoMood> mood)
    {
        assign(m_moodOverride, mood, &PemmoBrain::moodOverrideChanged);
    }

    // Animated values.
    void animate(PemmoChannel &channel, double target, const PemmoCurve &curve);
    void setLookOverride(std::optional<QSizeF> look, const PemmoCurve &curve);

private:
    double shown(const PemmoChannel &channel) const { return channel.valueAt(PemmoTimeline::nowMs()); }
    QVariant lookOverrideValue() const;
    QString moodOverrideRaw() const { return m_moodOverride ? PemmoMoods::rawValue(*m_moodOverride) : QString(); }
    QString bubbleText() const { return m_bubble.value_or(QString()); }
    QString lookRaw() const { return m_look.rawValue(); }
    QVariantList heartsValue() const;
    QVariantList printsValue() const;
    QVariantList crumbsValue() const;
    void frame();
    void reapJobs();
    PemmoSenses &senses() const;
    bool simpleMode() const;
    PemmoTask hideBubbleAfter(double seconds);
    PemmoTask endMoodAfter(double seconds);
    PemmoTask fadeFootprint(QUuid id);
    PemmoTask gulpCrumb(QUuid id);
    PemmoTask dropHeart(QUuid id);
    PemmoTask settleHeartSquash();
    PemmoTask shakeEyes();
    PemmoTask chew();
    PemmoTask settleRelease();
    PemmoTask pokeSquash();
    void quietWake();
    PemmoTask announceGrowth(PemmoStage grown, bool bounce);
    PemmoTask sayWisdomLater();
    PemmoTask welcomeBack(std::optional<PemmoMemory::Greeting> greeting, bool bounce);
    QString pickLine(std::initializer_list<std::pair<const char *, const char *>> lines);

    PemmoTimeline m_timeline;
    PemmoRandom m_random;
    PemmoSenses *m_senses = nullptr;
    bool m_framePending = false;
    qint64 m_frameMs = 42;

    // Observed (the numbers of the mascot's data model in comments).
    PemmoChannel m_blink;                    // 1
    PemmoChannel m_lookX, m_lookY;           // 2
    bool m_lookSet = false;                  // 2: nil when false
    PemmoChannel m_squash;                   // 3
    PemmoChannel m_hop;                      // 4
    PemmoChannel m_spin;                     // 5
    PemmoChannel m_x;                        // 6
    double m_facing = 1;                     // 7
    bool m_sitting = false;                  // 8
    bool m_peeking = false;                  // 9
    std::optional<PemmoMood> m_moodOverride; // 10
    std::optional<QString> m_bubble;         // 11
    bool m_sleepy = false;                   // 12
    int m_zzz = 0;                           // 13
    int m_celebrate = 0;                     // 14
    PemmoChannel m_dragX, m_dragY;           // 15
    PemmoChannel m_lean;                     // 16
    bool m_dragging = false;                 // 17
    PemmoLook m_look;                        // 19
    bool m_water = false;                    // 20
    std::vector<PemmoHeart> m_hearts;        // 21
    bool m_hungry = false;                   // 22
    PemmoChannel m_hungryPose;               // 22: 0 to 1 as the hungry pose comes
    bool m_night = false;                    // 23
    std::vector<PemmoFootprint> m_prints;    // 24
    std::vector<PemmoCrumb> m_crumbs;        // 25

protected:
    // Plain bookkeeping, never observed.
    int m_dragLines = 0;                      // 18
    double m_halfWidth = 0;                   // 26
    double m_size = 230;                      // 27
    int m_chatty = 1;                         // 28
    bool m_needsHome = false;                 // 29
    std::vector<QDateTime> m_pokes;           // 30
    std::unique_ptr<PemmoJob> m_overrideTask; // 31
    std::unique_ptr<PemmoJob> m_bubbleTask;   // 32
    bool m_awayFromMac = false;               // 33
    bool m_wisdom = true;                     // 34
    std::optional<double> m_strokeX;          // 35
    double m_strokeDir = 0;                   // 36
    double m_strokeTravel = 0;                // 37
    std::vector<QDateTime> m_flips;           // 38
    std::optional<RubZone> m_rubZone;         // 39
    QDateTime m_rubStart;                     // 40
    QDateTime m_rubLast;                      // 41
    int m_rubStage = 0;                       // 42
    QDateTime m_lastHeart;                    // 43
    QDateTime m_lastGiggle;                   // 44
    QDateTime m_ticklishUntil;                // 45
    double m_bodyTop = 0.24;                  // 46

private:
    QString m_mode = QStringLiteral("off");
    std::unique_ptr<PemmoJob> m_loop;
    std::list<std::unique_ptr<PemmoJob>> m_jobs;
};
