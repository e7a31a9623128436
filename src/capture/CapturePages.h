#pragma once

#include "capture/CaptureStudio.h"

#include <QObject>
#include <QQmlEngine>

// What the capture page reads: the shared studio. QML sees the one instance
// as `CapturePages`.
class CapturePages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(CaptureStudio *studio READ studio CONSTANT)
public:
    static CapturePages *create(QQmlEngine *, QJSEngine *);
    CaptureStudio *studio() const { return &CaptureStudio::shared(); }

private:
    using QObject::QObject;
};
