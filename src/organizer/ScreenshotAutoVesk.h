#pragma once

#include <QFuture>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <utility>

class ClockTimer;
class FolderOrganizer;

// Files the screenshots of the organizer's folder every 30 minutes while the
// "autoVeskScreenshots" switch is on, with the same plan, journal and undo as
// a run from the page. The wait counts on boot time, which keeps running while
// the machine sleeps; the first pass comes 30 minutes after a start, never at
// once. Lives on the GUI thread; the file work runs on a worker.
class ScreenshotAutoVesk : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("shared by OrganizerPages")
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
public:
    static constexpr int kIntervalMs = 1'800'000;

    static ScreenshotAutoVesk &shared();
    explicit ScreenshotAutoVesk(QObject *parent = nullptr);

    static bool isEnabled();
    // Stores the switch, then starts or stops the loop.
    void setEnabled(bool on);
    // When the switch is on: (re)starts the wait for the first pass.
    void start();
    void stop();
    bool running() const;
    // The wait (tests move the clock and check it).
    ClockTimer *timer() const { return m_timer; }

    // One filing pass for `organizer`: the number of screenshots moved; 0
    // when it is busy, on any failure or when nothing was due. A pass that
    // files something reloads the organizer's history, counts the screenshots
    // in the care log and leaves a journal note.
    static QFuture<int> fileNow(FolderOrganizer &organizer);
    // The same pass for someone who shows its outcome: the number moved and,
    // when none could be (busy, or the organizer refused or failed), why, in
    // the user's language; the reason is empty when nothing was due.
    static QFuture<std::pair<int, QString>> fileNowExplained(FolderOrganizer &organizer);

signals:
    void enabledChanged();
    // A pass of the loop ended with `count` screenshots moved.
    void passFinished(int count);

private:
    ClockTimer *m_timer = nullptr;
};
