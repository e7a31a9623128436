#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <optional>

namespace platform {
class FrontmostApplication;
class SessionResume;
} // namespace platform

// The user's work rhythm: when the current stretch at the machine began, so
// the mascot can suggest water and a stretch after ninety minutes and then
// every further hour, and when a coding application was last in front, for
// the night owl's look. One shared instance, GUI thread only.
class PemmoRhythm : public QObject
{
    Q_OBJECT
public:
    static PemmoRhythm &shared();
    // Tests replace the shared instance (null restores the program's own);
    // takes no ownership.
    static void setForTesting(PemmoRhythm *rhythm);

    // A rhythm whose stretch of work starts at `workStart` and that follows
    // the given watchers once started.
    PemmoRhythm(const QDateTime &workStart, platform::SessionResume &resume, platform::FrontmostApplication &front,
                QObject *parent = nullptr);

    // Follows returns to the machine (each starts a new stretch) and the
    // application in front (coding ones mark the time); once per instance.
    void start();
    bool isStarted() const { return m_started; }

    // The whole minutes worked when a reminder of a new level is due at
    // `date`; empty otherwise. Each level is given once per stretch.
    std::optional<int> dueBreak(const QDateTime &date);
    // A coding application was seen since launch and is in front now or was
    // less than 20 minutes before `date`.
    bool codingLately(const QDateTime &date) const;
    // A new stretch of work from `date`, reminders rearmed.
    void resetSession(const QDateTime &date);
    void resetNow();
    // Marks the time when `bundleId` is a coding application; says whether it was.
    bool noteActivation(const QString &bundleId);

    QDateTime workStart() const { return m_workStart; }
    std::optional<QDateTime> lastCoding() const { return m_lastCoding; }
    int reminded() const { return m_reminded; }

    // Editors, development environments and terminals, compared without
    // regard to case; false for an empty identifier.
    static bool isCodingApp(const QString &bundleId);
    // 0 below 90 minutes of work, then one more per full hour beyond them.
    static int breakLevel(double seconds);
    // The words of a break reminder after `minutes` of work, gentler late at
    // night.
    static QString breakLine(int minutes, bool late);
    // When this process started (its start time in /proc/self/stat), or now
    // when that cannot be read.
    static QDateTime processStart();

private:
    QDateTime m_workStart;
    std::optional<QDateTime> m_lastCoding;
    int m_reminded = 0;
    bool m_started = false;
    QList<QMetaObject::Connection> m_observers;
    platform::SessionResume &m_resume;
    platform::FrontmostApplication &m_front;
};
