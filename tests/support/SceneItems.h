#pragma once

#include <QString>

#include <functional>

class QQuickItem;
class QQuickWindow;

// Finding and pressing items of a QML scene in view tests.
namespace SceneItems {

// The nearest visible item under `root` (root included), searched level by
// level, that `match` accepts; hidden items and their children are skipped.
QQuickItem *find(QQuickItem *root, const std::function<bool(const QQuickItem &)> &match);
// The same, by object name.
QQuickItem *named(QQuickItem *root, const QString &objectName);
// Lets queued calls, bindings and a frame or two run.
void settle();
// Presses and releases the left button over the middle of `item`, then settles.
void click(QQuickWindow *window, const QQuickItem &item);

} // namespace SceneItems
