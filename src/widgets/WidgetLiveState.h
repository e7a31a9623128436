#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// What the widgets' contents show of the rest of the program: the mascot's
// verdict, the free space and the cleanable junk, handed in by the
// application, and the widgets' taps handed back to it. It keeps the last
// values it was given and decides nothing itself.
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

private:
    Values m_values;
};
