#pragma once

#include "mascot/PemmoMemory.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <optional>

class PemmoAppearance;

// What the mascot's profile card shows: the stage and outfit of the shared
// appearance, the growth toward the next stage from the stored affinity, the
// days together and the size of the flavour collection. The memory is read
// when the card is shown (reload); the collection then and on every
// change of the stored one. Texts
// follow the language. GUI thread.
class PemmoProfile : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasMemory READ hasMemory NOTIFY changed)
    Q_PROPERTY(qint64 affinity READ affinity NOTIFY changed)
    Q_PROPERTY(QString stageTitle READ stageTitle NOTIFY changed)
    Q_PROPERTY(QString nowText READ nowText NOTIFY changed)
    // At the last stage: no bar, only the all-grown-up line.
    Q_PROPERTY(bool grownUp READ grownUp NOTIFY changed)
    Q_PROPERTY(double progressValue READ progressValue NOTIFY changed)
    Q_PROPERTY(double progressTotal READ progressTotal NOTIFY changed)
    Q_PROPERTY(QString affinityText READ affinityText NOTIFY changed)
    // Empty without a stored memory.
    Q_PROPERTY(QString daysText READ daysText NOTIFY changed)
    Q_PROPERTY(int collected READ collected NOTIFY changed)
    Q_PROPERTY(QString flavorsText READ flavorsText NOTIFY changed)
public:
    // Draws from the shared appearance unless given another (tests).
    explicit PemmoProfile(QObject *parent = nullptr);
    void setAppearance(PemmoAppearance *appearance);

    bool hasMemory() const { return m_memory.has_value(); }
    qint64 affinity() const { return m_memory ? m_memory->affinity : 0; }
    QString stageTitle() const;
    QString nowText() const;
    bool grownUp() const;
    double progressValue() const;
    double progressTotal() const;
    QString affinityText() const;
    QString daysText() const;
    int collected() const;
    QString flavorsText() const;

    // The card is shown: reads the stored memory again and refreshes the
    // shared appearance for now.
    Q_INVOKABLE void reload();

signals:
    void changed();

private:
    PemmoAppearance &appearance() const;
    // Counts the collected flavours: of the stored collection, or (when the
    // card is shown) of the loaded one, backfilled from the history once.
    void countCollection(bool backfill);

    QPointer<PemmoAppearance> m_appearance;
    QMetaObject::Connection m_stage, m_look;
    std::optional<PemmoMemory> m_memory;
    int m_collected = 0;
};
