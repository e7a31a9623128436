#pragma once

#include "monitor/MacStatus.h"

#include <QObject>
#include <QQmlEngine>

// The page state the monitor's pages share with the rest of the program.
// QML sees the one instance as `MonitorPages`.
class MonitorPages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(MacStatus *macStatus READ macStatus CONSTANT)
public:
    static MonitorPages *create(QQmlEngine *, QJSEngine *);

    MacStatus *macStatus() const { return &MacStatus::shared(); }

private:
    using QObject::QObject;
};
