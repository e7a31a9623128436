#pragma once

#include "organizer/FolderOrganizer.h"
#include "organizer/ScreenshotAutoVesk.h"

#include <QObject>
#include <QQmlEngine>

// What the Desktop Vesk page reads: the shared organizer and the screenshot
// filer. QML sees the one instance as `OrganizerPages`.
class OrganizerPages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(FolderOrganizer *organizer READ organizer CONSTANT)
    Q_PROPERTY(ScreenshotAutoVesk *autoFiler READ autoFiler CONSTANT)
public:
    static OrganizerPages *create(QQmlEngine *, QJSEngine *);

    FolderOrganizer *organizer() const { return &FolderOrganizer::shared(); }
    ScreenshotAutoVesk *autoFiler() const { return &ScreenshotAutoVesk::shared(); }

private:
    using QObject::QObject;
};
