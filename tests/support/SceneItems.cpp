#include "support/SceneItems.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <deque>

namespace SceneItems {

QQuickItem *find(QQuickItem *root, const std::function<bool(const QQuickItem &)> &match)
{
    std::deque<QQuickItem *> queue{root};
    while (!queue.empty()) {
        QQuickItem *item = queue.front();
        queue.pop_front();
        if (!item || !item->isVisible())
            continue;
        if (match(*item))
            return item;
        const QList<QQuickItem *> children = item->childItems();
        queue.insert(queue.end(), children.begin(), children.end());
    }
    return nullptr;
}

QQuickItem *named(QQuickItem *root, const QString &objectName)
{
    return find(root, [&](const QQuickItem &item) { return item.objectName() == objectName; });
}

void settle()
{
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::processEvents();
        QTest::qWait(1);
    }
}

void click(QQuickWindow *window, const QQuickItem &item)
{
    const QPointF middle = item.mapToScene(QPointF(item.width(), item.height()) / 2);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, middle.toPoint());
    settle();
}

} // namespace SceneItems
