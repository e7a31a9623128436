#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The menu bar group of the settings page: the status item's switch, its
// style and the metric chips. The values follow the user defaults while the
// page lives; the switch also starts or stops the status item. Main thread only.
class MenuBarSettingsSection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings page")
    Q_PROPERTY(bool on READ on NOTIFY changed)
    Q_PROPERTY(QString style READ style NOTIFY changed)
    Q_PROPERTY(QString metricsRaw READ metricsRaw NOTIFY changed)
    Q_PROPERTY(QStringList selectedMetrics READ selectedMetrics NOTIFY changed)
    // { id, title, symbol } per metric, in the language of the moment they
    // are read (the view builds itself again when the language changes).
    Q_PROPERTY(QVariantList metricChoices READ metricChoices CONSTANT)
    // Whether the status item is part of this build: the group's rows stay
    // disabled otherwise.
    Q_PROPERTY(bool built READ built CONSTANT)

public:
    explicit MenuBarSettingsSection(QObject *parent = nullptr);

    bool on() const;
    QString style() const;
    QString metricsRaw() const;
    QStringList selectedMetrics() const;
    QVariantList metricChoices() const;
    bool built() const { return m_built; }

    // The list with `key` removed everywhere when it is among the selected
    // keys, else appended; empty pieces dropped, unknown keys kept.
    static QString toggledMetrics(const QString &raw, const QString &key);

    Q_INVOKABLE void setOn(bool on);
    Q_INVOKABLE void setStyle(const QString &style);
    Q_INVOKABLE void toggleMetric(const QString &key);

signals:
    void changed();

private:
    bool m_built;
};
