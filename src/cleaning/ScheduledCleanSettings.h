#pragma once

#include "foundation/RemoveResult.h"

#include <QFuture>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

// The scheduled clean-up's section of the settings page: its switch, how
// often it runs, the categories it cleans, the next date and "Run Now". The
// values are read when the section is made and written at once by their
// setters. The settings page makes it, telling whether this build has the
// scheduled clean-up and how to run one now. Main thread only.
class ScheduledCleanSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings page")

    // False while the scheduled clean-up is not part of this build: its rows
    // stay disabled.
    Q_PROPERTY(bool built READ built CONSTANT)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    Q_PROPERTY(int days READ days NOTIFY changed)
    Q_PROPERTY(QStringList categories READ categories NOTIFY changed)
    // "Next: <date>" while a scheduled clean-up is due some day, else empty.
    Q_PROPERTY(QString nextText READ nextText NOTIFY changed)
    // A clean-up started here with "Run Now" is running.
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    // The categories offered, { id, title }, in the language of the moment
    // they are read.
    Q_PROPERTY(QVariantList choices READ choices CONSTANT)

public:
    // Runs one scheduled clean-up now, due or not, and hands back its total.
    using Run = std::function<QFuture<RemoveResult>()>;

    // An empty `run` offers no run.
    ScheduledCleanSettings(bool built, Run run, QObject *parent = nullptr);

    bool built() const { return m_built; }
    bool enabled() const { return m_enabled; }
    int days() const { return m_days; }
    QStringList categories() const { return m_categories; }
    QString nextText() const;
    bool running() const { return m_running; }
    QVariantList choices() const;

    Q_INVOKABLE void setEnabled(bool on);
    Q_INVOKABLE void setDays(int days);
    // Adds or removes one category; ids outside the offered ones stay stored.
    Q_INVOKABLE void setCategory(const QString &id, bool on);
    // One scheduled clean-up now. Nothing while one runs from here or no
    // category is chosen.
    Q_INVOKABLE void runNow();

signals:
    void changed();
    void runningChanged();

private:
    bool m_built;
    Run m_run;
    bool m_enabled = false;
    int m_days = 7;
    QStringList m_categories;
    bool m_running = false;
};
