#pragma once

#include "foundation/NotchAction.h"
#include "widgets/WidgetFunctions.h"

#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

// What the widgets' contents show of the rest of the program (the mascot's
// verdict, free space, junk, the advice item, memory, the last clean-up, the
// battery, the machine's load and which quick actions are on), handed in by
// the application, and the widgets' taps, buttons and menu entries handed
// back to it. It keeps the last values it was given and decides nothing.
class WidgetLiveState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the panels' shared state")
    Q_PROPERTY(QString adviceMood READ adviceMood NOTIFY changed)
    Q_PROPERTY(QString adviceTitle READ adviceTitle NOTIFY changed)
    Q_PROPERTY(QString adviceDetail READ adviceDetail NOTIFY changed)
    Q_PROPERTY(bool adviceWarn READ adviceWarn NOTIFY changed)
    Q_PROPERTY(QString freeNumber READ freeNumber NOTIFY changed)
    Q_PROPERTY(QString freeUnit READ freeUnit NOTIFY changed)
    Q_PROPERTY(double usedFraction READ usedFraction NOTIFY changed)
    Q_PROPERTY(bool spaceTight READ spaceTight NOTIFY changed)
    Q_PROPERTY(bool junkScannedOnce READ junkScannedOnce NOTIFY changed)
    Q_PROPERTY(bool junkScanning READ junkScanning NOTIFY changed)
    Q_PROPERTY(bool cleanable READ cleanable NOTIFY changed)
    Q_PROPERTY(QString cleanableNumber READ cleanableNumber NOTIFY changed)
    Q_PROPERTY(QString cleanableUnit READ cleanableUnit NOTIFY changed)
    Q_PROPERTY(bool hasItem READ hasItem NOTIFY changed)
    Q_PROPERTY(QString itemSymbol READ itemSymbol NOTIFY changed)
    Q_PROPERTY(QString itemTitle READ itemTitle NOTIFY changed)
    Q_PROPERTY(QString itemDetail READ itemDetail NOTIFY changed)
    Q_PROPERTY(bool itemWarn READ itemWarn NOTIFY changed)
    Q_PROPERTY(int memoryLevel READ memoryLevel NOTIFY changed)
    Q_PROPERTY(QString memoryLabel READ memoryLabel NOTIFY changed)
    Q_PROPERTY(QString memoryAdvice READ memoryAdvice NOTIFY changed)
    Q_PROPERTY(QString lastCleanText READ lastCleanText NOTIFY changed)
    Q_PROPERTY(QString totalFreedText READ totalFreedText NOTIFY changed)
    Q_PROPERTY(QString freedLine READ freedLine NOTIFY changed)
    Q_PROPERTY(QString cleanableLine READ cleanableLine NOTIFY changed)
    Q_PROPERTY(bool hasBattery READ hasBattery NOTIFY changed)
    Q_PROPERTY(QString batteryText READ batteryText NOTIFY changed)
    Q_PROPERTY(bool charging READ charging NOTIFY changed)
    Q_PROPERTY(QVariantList gauges READ gaugeList NOTIFY changed)
    Q_PROPERTY(QString downText READ downText NOTIFY changed)
    Q_PROPERTY(QString upText READ upText NOTIFY changed)
    Q_PROPERTY(QVariantList chartPoints READ chartPoints NOTIFY changed)
    Q_PROPERTY(double chartTop READ chartTop NOTIFY changed)
    Q_PROPERTY(bool focusRunning READ focusRunning NOTIFY changed)
    Q_PROPERTY(QVariantMap actionTitles READ actionTitles NOTIFY changed)
    Q_PROPERTY(QVariantMap actionsOn READ actionsOn NOTIFY changed)
    Q_PROPERTY(QString cleaningTitle READ cleaningTitle NOTIFY changed)
    Q_PROPERTY(QVariant feedback READ feedback NOTIFY feedbackChanged)
public:
    // Plans below this many bytes count as clean (decimal, not 50 MiB).
    static constexpr qint64 cleanableFloor = 50'000'000LL;

    struct Values
    {
        // The verdict: the mood's raw name, its two lines, a warning or not
        QString adviceMood = QStringLiteral("proud");
        QString adviceTitle;
        QString adviceDetail;
        bool adviceWarn = false;
        // The monitor's free bytes and used fraction (0 to 1); tight: the
        // capacity is known and the level is tight or critical
        qint64 freeBytes = 0;
        double usedFraction = 0;
        bool spaceTight = false;
        // The junk model and its plan's total (0 before a finished scan)
        bool junkScannedOnce = false;
        bool junkScanning = false;
        qint64 planBytes = 0;
        // The one thing most worth doing, for the advice card; no item: all good
        bool hasItem = false;
        QString itemSymbol;
        QString itemTitle;
        QString itemDetail; // empty: none
        bool itemWarn = false;
        // The overview: memory pressure (0 normal, 1 warning, 2 critical),
        // the last clean-up line, what clean-ups gave back for good, the
        // battery's level in per cent (none without a battery)
        int memoryLevel = 0;
        QString lastCleanText;
        qint64 totalFreed = 0;
        std::optional<int> battery;
        bool charging = false;
        // The load: four gauges, the network rates in bytes per second and
        // the processor chart (seconds before now, per cent)
        QList<WidgetFunctions::Gauge> gauges;
        qint64 down = 0;
        qint64 up = 0;
        QList<QPointF> chart;
        // The quick actions: the focus timer runs; the actions shown on
        // (their raw values)
        bool focusRunning = false;
        QStringList activeActions;

        friend bool operator==(const Values &, const Values &) = default;
    };

    static WidgetLiveState &shared();
    explicit WidgetLiveState(QObject *parent = nullptr);

    const Values &values() const { return m_values; }
    void setValues(const Values &values);

    QString adviceMood() const { return m_values.adviceMood; }
    QString adviceTitle() const { return m_values.adviceTitle; }
    QString adviceDetail() const { return m_values.adviceDetail; }
    bool adviceWarn() const { return m_values.adviceWarn; }
    QString freeNumber() const;
    QString freeUnit() const;
    double usedFraction() const { return m_values.usedFraction; }
    bool spaceTight() const { return m_values.spaceTight; }
    bool junkScannedOnce() const { return m_values.junkScannedOnce; }
    bool junkScanning() const { return m_values.junkScanning; }
    bool cleanable() const { return m_values.planBytes >= cleanableFloor; }
    QString cleanableNumber() const;
    QString cleanableUnit() const;
    bool hasItem() const { return m_values.hasItem; }
    QString itemSymbol() const { return m_values.itemSymbol; }
    QString itemTitle() const { return m_values.itemTitle; }
    QString itemDetail() const { return m_values.itemDetail; }
    bool itemWarn() const { return m_values.itemWarn; }
    int memoryLevel() const { return m_values.memoryLevel; }
    QString memoryLabel() const;
    QString memoryAdvice() const;
    QString lastCleanText() const { return m_values.lastCleanText; }
    QString totalFreedText() const;
    // "1.2 GB freed" / "累计腾出 1.2 GB"
    QString freedLine() const;
    // "2.3 GB cleanable" / "可清理 2.3 GB"; empty before a finished scan
    QString cleanableLine() const;
    bool hasBattery() const { return m_values.battery.has_value(); }
    QString batteryText() const;
    bool charging() const { return m_values.charging; }
    QVariantList gaugeList() const;
    QString downText() const { return WidgetFunctions::formatRate(m_values.down); }
    QString upText() const { return WidgetFunctions::formatRate(m_values.up); }
    // [{x: 0 (120 s ago) to 1 (now), y: per cent}], oldest first
    QVariantList chartPoints() const;
    double chartTop() const { return WidgetFunctions::chartTop(m_values.chart); }
    bool focusRunning() const { return m_values.focusRunning; }
    // Every action's button title by raw value ("Stop" for the running focus
    // timer), and whether it shows on (a quick tool that is on, the running
    // timer); a clean a widget started reads cleaningTitle.
    QVariantMap actionTitles() const;
    QVariantMap actionsOn() const;
    QString cleaningTitle() const;
    // The last clean-up's feedback while it shows ({id, title, detail,
    // symbol}), else nothing: the post-clean badge and pulse.
    QVariant feedback() const { return m_feedback; }
    void setFeedback(const QVariant &feedback);

    Q_INVOKABLE QString actionSymbol(const QString &action) const;
    // The submenu of one button: all twelve actions {action, title, symbol},
    // the current one with a check mark.
    Q_INVOKABLE QVariantList actionMenu(const QString &current) const;
    // Runs a quick action; the number (0 for no action) comes back with
    // actionFinished once its work is done, never before this returns.
    Q_INVOKABLE int performAction(const QString &action);
    // The application's side: the action of `ticket` has finished.
    void finishAction(int ticket) { emit actionFinished(ticket); }
    // A large widget came on screen: the quick tools' states are read again.
    Q_INVOKABLE void refreshQuickTools() { emit quickToolsRefreshRequested(); }
    // "Open Pemmo" of a widget's menu.
    Q_INVOKABLE void showMainWindow() { emit mainWindowRequested(); }

    // A click on a widget of this kind (its raw name).
    Q_INVOKABLE void open(const QString &kind) { emit opened(kind); }
    // The advice card's "Go": the item's action.
    Q_INVOKABLE void performItem() { emit itemPerformed(); }
    // A file dropped on a widget: the uninstaller reviews it when it is an
    // application (only the first dropped item counts).
    Q_INVOKABLE void dropApp(const QUrl &url) { emit appDropped(url); }

signals:
    void changed();
    void opened(const QString &kind);
    void appDropped(const QUrl &url);
    void itemPerformed();
    void actionRequested(NotchAction::Action action, int ticket);
    void actionFinished(int ticket);
    void mainWindowRequested();
    void quickToolsRefreshRequested();
    void feedbackChanged();

private:
    Values m_values;
    QVariant m_feedback;
    int m_tickets = 0;
};
