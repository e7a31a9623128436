#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

class ClockTimer;
class Updater;

// The state of the sidebar's update button, from the updater: its icon,
// title, tint and tooltip in the wide and the compact form. A check's
// outcome (up to date, failed) shows for four seconds on the shared clock
// after each change of the phase, and when the button appears in one of
// those phases. A click checks, or asks for the update sheet when a newer
// build is known. Main thread.
class SidebarUpdateButtonModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY changed)
    Q_PROPERTY(bool showResult READ showResult NOTIFY changed)
    Q_PROPERTY(bool checking READ checking NOTIFY changed)
    Q_PROPERTY(bool emphasised READ emphasised NOTIFY changed)
    // A symbol name, "spinner", or empty for none.
    Q_PROPERTY(QString icon READ icon NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // accent, green, orange or secondary.
    Q_PROPERTY(QString tint READ tint NOTIFY changed)
    Q_PROPERTY(QString helpText READ helpText NOTIFY changed)

public:
    // On the program's updater.
    explicit SidebarUpdateButtonModel(QObject *parent = nullptr);
    SidebarUpdateButtonModel(Updater &updater, QObject *parent);
    ~SidebarUpdateButtonModel() override;

    bool compact() const { return m_compact; }
    void setCompact(bool compact);
    bool showResult() const { return m_showResult; }
    bool checking() const;
    // An update is known: the capsule is filled at 16 % instead of 8 %.
    bool emphasised() const;
    QString icon() const;
    QString title() const;
    QString tint() const;
    QString helpText() const;

    Q_INVOKABLE void click();
    // The menu's two switches, read from the user defaults when it opens.
    Q_INVOKABLE bool autoCheck() const;
    Q_INVOKABLE void setAutoCheck(bool on);
    Q_INVOKABLE bool autoDownload() const;
    Q_INVOKABLE void setAutoDownload(bool on);

    // ", last checked 2 hours ago", or empty without a date.
    static QString lastCheckedText(const std::optional<QDateTime> &date, const QDateTime &now);
    ClockTimer &resultTimer() const { return *m_resultTimer; }

signals:
    void changed();

private:
    void updaterChanged();
    void followPhase();

    QPointer<Updater> m_updater;
    ClockTimer *m_resultTimer = nullptr;
    bool m_compact = false;
    bool m_showResult = false;
    // The phase the result display follows, with its fraction.
    int m_seenPhase = -1;
    double m_seenProgress = -1;
};
