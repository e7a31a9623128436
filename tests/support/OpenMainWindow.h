#pragma once

#include "app/AppEngine.h"
#include "app/WindowState.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTest>

// The main window as the page tests start from: the root loaded into
// `engine`, the window on screen and the first-run permissions sheet closed.
// Null when the root does not load or is not a window.
inline QQuickWindow *openMainWindow(QQmlApplicationEngine &engine)
{
    if (!AppEngine::loadRoot(engine) || engine.rootObjects().isEmpty())
        return nullptr;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window || !QTest::qWaitForWindowExposed(window))
        return nullptr;
    WindowState::shared().setShowPermissions(false);
    return window;
}
