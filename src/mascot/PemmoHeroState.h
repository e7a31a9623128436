#pragma once

#include "foundation/CoalescedSampler.h"
#include "mascot/PemmoLook.h"
#include "mascot/PemmoMemory.h"
#include "mascot/PemmoMood.h"
#include "mascot/PemmoStage.h"
#include "mascot/PemmoTask.h"
#include "mascot/PemmoVitals.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <memory>
#include <optional>

class PemmoBrain;
class PemmoFeeder;
class PemmoSenses;

// The big mascot of the Overview, as its view draws it: the host page's mood,
// work and tool come in; out come the loop that runs (life, patrol, sweep or
// none), the mood and the bubble shown and its side, the walking room, the
// machine's condition with the crowd, sweat and tiredness it causes, and the
// growth stage. It keeps the brain in step with the page, the settings and the
// program's activity, greets a visit, measures the machine when something
// changed and digests the meals and flavours the memory holds. Everything
// timed runs on the brain's timeline: when the hero goes, so do its waits.
// GUI thread.
class PemmoHeroState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // --- From the host -----------------------------------------------------
    Q_PROPERTY(QString mood READ mood WRITE setMood NOTIFY inputsChanged)
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY inputsChanged)
    Q_PROPERTY(QString prop READ prop WRITE setProp NOTIFY inputsChanged)
    Q_PROPERTY(bool patrolling READ patrolling WRITE setPatrolling NOTIFY inputsChanged)
    Q_PROPERTY(QString status READ status WRITE setStatus NOTIFY inputsChanged)
    // A one-off line: each new text is said once.
    Q_PROPERTY(QString remark READ remark WRITE setRemark NOTIFY inputsChanged)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY inputsChanged)
    // The width of the track the mascot walks on.
    Q_PROPERTY(double trackWidth READ trackWidth WRITE setTrackWidth NOTIFY inputsChanged)
    // The bubble's side: true left, false right, undefined by where it stands.
    Q_PROPERTY(QVariant bubbleOnLeft READ bubbleOnLeft WRITE setBubbleOnLeft NOTIFY inputsChanged)
    // Motion is neither reduced by the system nor by "reducedEffects".
    Q_PROPERTY(bool motionAllowed READ motionAllowed WRITE setMotionAllowed NOTIFY inputsChanged)
    // The hero is on screen (its window shown, not minimised).
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY inputsChanged)

    // --- For the view ------------------------------------------------------
    Q_PROPERTY(PemmoBrain *brain READ brain CONSTANT)
    // What is dropped on it: the meal waiting for confirmation.
    Q_PROPERTY(PemmoFeeder *feeder READ feeder CONSTANT)
    // "off", "idle", "patrol" or "sweep".
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    // Busy, motion allowed and the scene active: the busy layer animates.
    Q_PROPERTY(bool busyAnimating READ busyAnimating NOTIFY changed)
    Q_PROPERTY(double halfWidth READ halfWidth NOTIFY changed)
    Q_PROPERTY(QString stage READ stageName NOTIFY changed)
    Q_PROPERTY(QString shownMood READ shownMood NOTIFY changed)
    // The eyes follow the pointer (else they look ahead or where the brain says).
    Q_PROPERTY(bool gazeFollows READ gazeFollows NOTIFY changed)
    Q_PROPERTY(bool bubbleLeft READ bubbleLeft NOTIFY changed)
    Q_PROPERTY(QString bubbleText READ bubbleText NOTIFY changed)
    // −1 or +1: the side of the track's middle, where decorations lean.
    Q_PROPERTY(double side READ side NOTIFY changed)
    Q_PROPERTY(bool dozeLetter READ dozeLetter NOTIFY changed)
    // The machine's condition.
    Q_PROPERTY(bool vitalsReady READ vitalsReady NOTIFY changed)
    Q_PROPERTY(QString disk READ disk NOTIFY changed)
    Q_PROPERTY(qint64 free READ free NOTIFY changed)
    Q_PROPERTY(bool hot READ hot NOTIFY changed)
    Q_PROPERTY(bool memoryFull READ memoryFull NOTIFY changed)
    Q_PROPERTY(bool tired READ tired NOTIFY changed)
    // What the condition does to the figure.
    Q_PROPERTY(int crowdLevel READ crowdLevel NOTIFY changed)
    Q_PROPERTY(double crowdX READ crowdX NOTIFY changed)
    Q_PROPERTY(double crowdY READ crowdY NOTIFY changed)
    Q_PROPERTY(double tiredness READ tiredness NOTIFY changed)
    Q_PROPERTY(bool sweating READ sweating NOTIFY changed)
    Q_PROPERTY(int sweatDrops READ sweatDrops NOTIFY changed)
    Q_PROPERTY(double sweatLower READ sweatLower NOTIFY changed)

public:
    enum class Mode { off, idle, patrol, sweep };

    explicit PemmoHeroState(QObject *parent = nullptr);
    ~PemmoHeroState() override;

    // For tests: scripted senses (not owned) for the brain and the hero.
    void setSenses(PemmoSenses *senses);

    // --- The rules ---------------------------------------------------------
    static Mode modeFor(bool motionAllowed, bool sceneActive, const QString &prop, bool patrolling, bool busy);
    static QString modeName(Mode mode);
    static PemmoMood moodFor(std::optional<PemmoMood> override, PemmoMood mood, bool sleepy, const PemmoVitals &vitals,
                             PemmoLook look);
    // The walking room either side of the middle.
    static double halfWidthFor(double trackWidth, double size);
    // Where the belly begins, as a fraction of the figure's height.
    static double bodyTopFor(PemmoStage stage);
    // The bubble's side: the host's choice, else left once the mascot stands
    // more than 0.3 of its room to the right.
    static bool bubbleLeftFor(const QVariant &choice, double x);
    // The brain's line first; while busy and chatty, the host's status.
    static QString bubbleFor(const std::optional<QString> &brainLine, bool busy, int chatty, const QString &status);

    // --- Inputs ------------------------------------------------------------
    QString mood() const;
    void setMood(const QString &mood);
    bool busy() const { return m_busy; }
    void setBusy(bool on);
    QString prop() const { return m_prop; }
    void setProp(const QString &prop);
    bool patrolling() const { return m_patrolling; }
    void setPatrolling(bool on);
    QString status() const { return m_status; }
    void setStatus(const QString &status);
    QString remark() const { return m_remark; }
    void setRemark(const QString &remark);
    double size() const { return m_size; }
    void setSize(double size);
    double trackWidth() const { return m_trackWidth; }
    void setTrackWidth(double width);
    QVariant bubbleOnLeft() const { return m_bubbleOnLeft; }
    void setBubbleOnLeft(const QVariant &choice);
    bool motionAllowed() const { return m_motionAllowed; }
    void setMotionAllowed(bool on);
    bool shown() const { return m_shown; }
    void setShown(bool on);
    // The program became active or went to the background (the application
    // follows its state; tests call it).
    void setApplicationActive(bool active);

    // --- Outputs -----------------------------------------------------------
    PemmoBrain *brain() const { return m_brain.get(); }
    PemmoFeeder *feeder() const { return m_feeder; }
    Mode modeValue() const { return m_view.mode; }
    QString mode() const { return modeName(m_view.mode); }
    bool busyAnimating() const { return m_view.busyAnimating; }
    double halfWidth() const { return m_view.halfWidth; }
    PemmoStage stage() const { return m_stage; }
    QString stageName() const;
    QString shownMood() const;
    bool gazeFollows() const { return m_view.gazeFollows; }
    bool bubbleLeft() const { return m_view.bubbleLeft; }
    QString bubbleText() const { return m_view.bubbleText; }
    double side() const { return m_view.side; }
    bool dozeLetter() const { return m_view.dozeLetter; }
    bool vitalsReady() const { return m_vitalsReady; }
    const PemmoVitals &vitals() const { return m_vitals; }
    QString disk() const;
    qint64 free() const { return m_vitals.free; }
    bool hot() const { return m_vitals.hot; }
    bool memoryFull() const { return m_vitals.memoryFull; }
    bool tired() const { return m_vitals.tired; }
    int crowdLevel() const;
    double crowdX() const { return 0.05 * crowdLevel(); }
    double crowdY() const { return 0.03 * crowdLevel(); }
    double tiredness() const { return m_vitals.tired ? 0.05 : 0; }
    bool sweating() const { return m_view.sweating; }
    int sweatDrops() const;
    double sweatLower() const;
    const std::optional<PemmoMemory> &memory() const { return m_memory; }

    // --- What the hero does ------------------------------------------------
    // Measures the machine; a change after the first measurement may bring a
    // remark (a reaction only when `quiet`).
    Q_INVOKABLE void refreshVitals(bool quiet);
    // A measurement is out or waiting to go.
    bool measuring() const { return m_sampler.busy(); }
    // The host tells no change of heat or low-power mode: while the hero is
    // on screen and the program in front, it looks again every 30 s.
    static constexpr int conditionPollMs = 30'000;
    bool watchingCondition() const { return m_conditionPoll.isActive(); }
    // The context menu, read afresh each time it opens: "stage", "growth"
    // (empty when there is none), "now" (the outfit and when it is worn),
    // "days" (empty without a memory), "feel" (the condition lines),
    // "freeUp" (the disk is short of room) and "flavors" (the collection
    // item, with its count).
    Q_INVOKABLE QVariantMap menu() const;
    // Counts this visit in the memory and greets it (program active only).
    void checkIn();
    // Reads the memory again and, `after` seconds later, reacts to the meal,
    // growth and flavours it holds.
    void reloadMemory(double after);

signals:
    void inputsChanged();
    void changed();
    // A measurement was applied (tests wait for it).
    void vitalsMeasured();

private:
    struct View
    {
        Mode mode = Mode::off;
        bool sceneActive = false;
        bool busyAnimating = false;
        double halfWidth = 0;
        PemmoMood mood = PemmoMood::happy;
        bool gazeFollows = false;
        bool bubbleLeft = false;
        QString bubbleText;
        double side = 1;
        bool dozeLetter = false;
        bool sweating = false;
        bool operator==(const View &) const = default;
    };

    bool applicationActive() const { return m_active; }
    bool sceneActive() const { return m_active && m_shown; }
    View computeView() const;
    // Recomputes what the view shows and announces a change; the mode's
    // loop follows.
    void update();
    void applyMode();
    void setStage(PemmoStage stage);
    void arrived();
    void applyVitals(const PemmoVitals &vitals, bool quiet);

    PemmoTask greetLater(PemmoMemory::Greeting greeting);
    PemmoTask digest(double after);
    PemmoTask growAfter(double seconds, PemmoStage grown);
    PemmoTask remarkLater(PemmoVitals previous, PemmoVitals current, bool quiet);

    std::unique_ptr<PemmoBrain> m_brain;
    PemmoSenses *m_senses = nullptr;
    PemmoFeeder *m_feeder = nullptr;
    CoalescedSampler<PemmoVitals::Readings> m_sampler;
    QTimer m_conditionPoll;

    PemmoMood m_mood = PemmoMood::happy;
    bool m_busy = false;
    QString m_prop = QStringLiteral("none");
    bool m_patrolling = false;
    QString m_status;
    QString m_remark;
    double m_size = 126;
    double m_trackWidth = 0;
    QVariant m_bubbleOnLeft;
    bool m_motionAllowed = true;
    bool m_shown = false;
    bool m_active = true;

    View m_view;
    QString m_brainMode;
    PemmoStage m_stage;
    std::optional<PemmoMemory> m_memory;
    PemmoVitals m_vitals;
    bool m_vitalsReady = false;
    bool m_quietPending = true;
};
