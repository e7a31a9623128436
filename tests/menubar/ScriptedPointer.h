/*
 * A pointer source for tests that reports a position the test writes, keeps the last watching
 * request for it to read, and has fixed answers for button and drag.
 */
#pragma once

#include "platform/windows/NotchSurface.h"

#include <QMetaMethod>
#include <QPointF>

// Presses anywhere, as the test says; tells whether anyone listens.
class ScriptedPointer : public PointerSource
{
public:
    QPointF position() const override { return at; }
    bool leftButtonDown() const override { return false; }
    void setWatching(bool on) override { watching = on; }
    void setDragWatching(bool) override {}
    int dragChangeCount() const override { return 0; }
    bool dragCarriesFiles() const override { return false; }
    // QObject keeps isSignalConnected protected, so only the class itself can ask.
    bool listened() const { return isSignalConnected(QMetaMethod::fromSignal(&PointerSource::pressed)); }
    bool watching = false;
    QPointF at;
};
