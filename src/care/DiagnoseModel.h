#pragma once

#include "care/Troubleshooter.h"
#include "foundation/Feedback.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

// The troubleshooter's page state: the symptom chosen, the run that looks
// for its causes (with its progress) and the findings. Made with no symptom,
// no findings and not running. A finding's button opens a page, an address
// or the free-up sheet. Main thread; the readings are taken on a worker.
class DiagnoseModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList symptoms READ symptoms CONSTANT)
    Q_PROPERTY(QString symptom READ symptom NOTIFY stateChanged)
    Q_PROPERTY(bool running READ running NOTIFY stateChanged)
    Q_PROPERTY(double progress READ progress NOTIFY stateChanged)
    Q_PROPERTY(bool checked READ checked NOTIFY stateChanged)
    // Each: id, symbol, title, detail, warn, actionTitle (empty: no button).
    Q_PROPERTY(QVariantList findings READ findingsList NOTIFY stateChanged)
public:
    explicit DiagnoseModel(QObject *parent = nullptr);

    QVariantList symptoms() const;
    QString symptom() const { return m_symptom; }
    bool running() const { return m_running; }
    double progress() const { return m_progress; }
    bool checked() const { return m_checked; }
    QVariantList findingsList() const;
    const QList<Troubleshooter::Finding> &findings() const { return m_findings; }

    // Looks for the causes of `symptom` (a raw value); a run under way for
    // another symptom is dropped.
    Q_INVOKABLE void diagnose(const QString &symptom);
    // Back to no symptom, no findings, not running (a run under way is dropped).
    Q_INVOKABLE void reset();
    // The button of the finding at `index`.
    Q_INVOKABLE void perform(int index);

signals:
    void stateChanged();
    void feedback(const Feedback &feedback);
    // A finding asks for the free-up sheet.
    void releaseRequested();

private:
    void publish(int run, const Troubleshooter::Readings &readings);

    QString m_symptom;
    bool m_running = false;
    bool m_checked = false;
    double m_progress = 0;
    int m_run = 0;
    QList<Troubleshooter::Finding> m_findings;
};
