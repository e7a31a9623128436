#pragma once

#include "foundation/ClockTimer.h"
#include "foundation/CoalescedWriter.h"
#include "foundation/Feedback.h"
#include "tools/ClipItem.h"
#include "tools/ClipboardRules.h"

#include <QDateTime>
#include <QObject>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>
#include <memory>
#include <optional>

class FloatingPanelController;

// The clipboard history: polls the clipboard's change count while recording
// is on, records text, file lists and images (skipping what password
// managers and private markers hide), keeps one entry per content, applies
// the count, age and image limits, and saves "history.json" in a private
// folder, debounced. Image work runs on one serial queue of its own. Main
// thread; one shared instance.
class ClipboardHistory : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY itemsChanged)
    Q_PROPERTY(bool recording READ isRecording NOTIFY recordingChanged)
    Q_PROPERTY(QString recordingNotice READ recordingNotice NOTIFY recordingNoticeChanged)
    Q_PROPERTY(int thumbnailsRevision READ thumbnailsRevision NOTIFY thumbnailsRevisionChanged)
    Q_PROPERTY(bool accessDenied READ accessDenied CONSTANT)
public:
    // Loads `folder`/history.json.
    explicit ClipboardHistory(const QString &folder, QObject *parent = nullptr);
    ~ClipboardHistory() override;

    // "Application Support/Vesk/Clipboard" in the user's library.
    static QString defaultFolder();
    static ClipboardHistory &shared();

    const QList<ClipItem> &items() const { return m_items; }
    int count() const { return int(m_items.size()); }
    bool isRecording() const { return m_timer.isActive(); }
    double timerInterval() const { return m_timerInterval; }
    bool blocked() const { return m_blocked; }
    bool locked() const { return m_locked; }
    int pendingImages() const { return m_pendingImages; }
    QString recordingNotice() const { return m_recordingNotice.value_or(QString()); }
    int thumbnailsRevision() const { return m_thumbnailsRevision; }
    QString folder() const { return m_folder; }
    QString imagesFolder() const;
    FloatingPanelController &panel() { return *m_panel; }

    void start();
    void stop();
    void applyPowerPolicy();
    void tick(const std::optional<QString> &app = std::nullopt);
    void capture(const std::optional<QString> &app);
    void insert(ClipItem item);
    void applyLimits();
    void prune();
    void scheduleSave();
    // Writes a pending save now and waits for it (the shutdown).
    void flush();
    void togglePin(const ClipItem &item);
    void remove(const ClipItem &item);
    void clear(bool keepPinned);
    void paste(const ClipItem &item, bool autoPaste);
    void togglePanel();

    QString imagePath(const ClipItem &item) const;
    QString thumbnailPath(const ClipItem &item) const;
    // Reading the clipboard is never refused on this system.
    bool accessDenied() const { return false; }

    // The settings, read afresh on each call.
    static bool isEnabled();
    static void setEnabled(bool on);
    static bool autoPaste();
    static void setAutoPaste(bool on);
    static int limit();
    static void setLimit(int limit);
    static ClipboardRecordingMode recordingMode();
    static qint64 imageBudgetBytes();
    static int retentionDays();
    double pollInterval() const;

    // Tests: waits until the image queue is empty and its answers are in.
    void waitForImages();

signals:
    void itemsChanged();
    void recordingChanged();
    void recordingNoticeChanged();
    void thumbnailsRevisionChanged();
    void feedback(const Feedback &feedback);

private:
    void load();
    void setItems(QList<ClipItem> items);
    void setNotice(const std::optional<QString> &notice);
    void queueImage(const QByteArray &data, const std::optional<QString> &app);
    void writeNow();
    void lockChanged(bool locked);

    QString m_folder;
    QList<ClipItem> m_items;
    bool m_blocked = false;
    QTimer m_timer;
    QMetaObject::Connection m_switchObserver;
    QMetaObject::Connection m_activationObserver;
    QString m_frontApp; // the program in front, while recording
    bool m_reading = false;
    QUuid m_generation = QUuid::createUuid();
    int m_pendingImages = 0;
    int m_thumbnailsRevision = 0;
    std::optional<QString> m_recordingNotice;
    bool m_locked = false;
    bool m_lockObserved = false;
    qint64 m_lastChange = 0;
    QDateTime m_lastRetentionCheck;
    double m_timerInterval = 0;
    // A history that could not be read was set aside with its images; those
    // are kept, so nothing in the images folder is removed this session.
    bool m_removeOrphans = true;
    ClockTimer m_saveTimer;
    CoalescedWriter m_writer;
    QThreadPool m_imageQueue;
    std::unique_ptr<FloatingPanelController> m_panel;
};
