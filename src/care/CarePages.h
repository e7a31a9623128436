#pragma once

#include "care/DiagnoseModel.h"

#include <QObject>
#include <QQmlEngine>

// The page state of system care that the rest of the program wires to the
// window (the troubleshooter's buttons open pages and the free-up sheet).
// QML sees the one instance as `CarePages`.
class CarePages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(DiagnoseModel *diagnose READ diagnose CONSTANT)
public:
    static CarePages *create(QQmlEngine *, QJSEngine *);
    static CarePages &shared() { return *create(nullptr, nullptr); }

    DiagnoseModel *diagnose() const { return m_diagnose; }

private:
    // Private, as an inherited constructor would not be: QML's singleton
    // would make an instance of its own, not connected to the window,
    // instead of asking create() for the one.
    explicit CarePages(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    DiagnoseModel *m_diagnose = new DiagnoseModel(this);
};
