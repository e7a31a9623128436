#pragma once

#include <QString>
#include <QVariantMap>
#include <QWindow>
#include <memory>

class QQmlEngine;
class QQuickWindow;

// The menu bar's own windows (the status panel, the drawer), made from their
// QML files on an engine of their own.
namespace MenuBarWindows {

// Makes the window of the QML file at `url` with `properties` set, on
// `engine` (made on first use), owned by C++ (the caller keeps it), with an
// alpha channel and `flags`; null, its errors logged, when it cannot be made.
QQuickWindow *create(std::unique_ptr<QQmlEngine> &engine, const QString &url, const QVariantMap &properties,
                     Qt::WindowFlags flags);

} // namespace MenuBarWindows
