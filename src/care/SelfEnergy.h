#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The settings' "own energy use" section: this program's processor use since
// the last look, its resident memory, what keeps working in the background,
// the power level it works at and the power preference the user chose.
class SelfEnergy : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString cpuText READ cpuText NOTIFY changed)
    Q_PROPERTY(QString memoryText READ memoryText NOTIFY changed)
    Q_PROPERTY(QString levelText READ levelText NOTIFY changed)
    // What keeps working in the background, joined, each feature kept whole
    // where the line wraps; "None" when nothing does.
    Q_PROPERTY(QString residentText READ residentText NOTIFY changed)
    // "auto", "saver" or "full".
    Q_PROPERTY(QString preference READ preference WRITE setPreference NOTIFY changed)
public:
    explicit SelfEnergy(QObject *parent = nullptr);

    QString cpuText() const { return m_cpu; }
    QString memoryText() const { return m_memory; }
    QString levelText() const;
    QString residentText() const;
    QString preference() const;
    void setPreference(const QString &raw);

    // Takes a new look: the processor share since the last one (since the
    // section was made, the first time).
    Q_INVOKABLE void sample();

    // Percent of one core over a span; 0 for a span below 1 ms.
    static double cpuPercent(qint64 cpuMs, qint64 spanMs);

signals:
    void changed();

private:
    qint64 m_lastCpuMs = 0;
    qint64 m_lastAt = 0;
    QString m_cpu;
    QString m_memory;
};
