/*
 * Drives a QML scene from C++ tests: looks items up, clicks them, measures them and saves pictures
 * of the window. The lookups by name or text are matchers passed to one breadth-first search, so
 * they share its rule that invisible branches don't count. Whatever changes or photographs the
 * scene calls settle(), because bindings, queued calls and frames only take effect once the event
 * loop has run.
 */
#include "support/SceneItems.h"

#include "foundation/Defaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTextLayout>
#include <QtQuickTest/quicktest.h>
#include <limits>

#include <gtest/gtest.h>

#include <deque>

namespace SceneItems {

QQuickItem *find(QQuickItem *root, const std::function<bool(const QQuickItem &)> &match)
{
    std::deque<QQuickItem *> queue{root};
    while (!queue.empty()) {
        QQuickItem *item = queue.front();
        queue.pop_front();
        // A null root is dropped here as well, so the search ends with null. An invisible item is
        // dropped before its children are queued, which is what hides the whole branch.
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

QQuickItem *shownView(QQuickItem *host)
{
    QQuickItem *view = host;
    // Through the loaders on the way: a view loaded by address sits in a
    // loader of its own inside the host.
    do {
        // Checked again at each level: a loader that has no item yet gives null, just like an
        // empty host. The loop goes down only through loaders without an object name; a named
        // loader is returned as the view itself.
        if (!view || view->childItems().size() != 1)
            return nullptr;
        view = view->childItems().first();
    } while (view->objectName().isEmpty() && qstrcmp(view->metaObject()->className(), "QQuickLoader") == 0);
    return view;
}

void settle()
{
    // One pass is not enough, since a handler that runs in one round can queue work for the next.
    // The short wait also gives timers and frames time to come due.
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::processEvents();
        QTest::qWait(1);
    }
}

void click(QQuickWindow *window, const QQuickItem &item)
{
    // Rows and columns place their children when the window polishes, on its
    // next frame: on a busy machine that frame can still be due, and the
    // item not yet where the press is aimed.
    QQuickTest::qWaitForPolish(window, 5'000);
    // The middle is taken in the item's own coordinates and then mapped: an unscaled 40 by 20 item
    // placed at (100, 50) in the scene is pressed at (120, 60).
    const QPointF middle = item.mapToScene(QPointF(item.width(), item.height()) / 2);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, middle.toPoint());
    settle();
}

double verticalMiddle(const QQuickItem *item)
{
    // NaN equals nothing, itself included, so an equality check on two missing items fails instead
    // of passing.
    if (!item)
        return std::numeric_limits<double>::quiet_NaN();
    return item->mapToScene(QPointF(0, item->height() / 2)).y();
}

QQuickItem *findItem(QQuickItem *root, const QString &key)
{
    // An item without a text property yields an empty string here, so an empty key would match the
    // first visible item that lacks a name or a text.
    return find(root, [&](const QQuickItem &item) {
        return item.objectName() == key || item.property("text").toString() == key;
    });
}

void click(QQuickWindow *window, QQuickItem *root, const QString &key)
{
    QQuickItem *item = findItem(root, key);
    // A failed ASSERT leaves only this function; the calling test goes on unless it checks for a
    // fatal failure.
    ASSERT_NE(item, nullptr) << key.toStdString();
    ASSERT_TRUE(item->isEnabled()) << key.toStdString();
    click(window, *item);
}

QString screensDir(const QString &folder)
{
    const QString fromEnv = qEnvironmentVariable("VESK_SCREENS_DIR");
    // A variable that is set but empty counts as unset, and the folder compiled into the tests is
    // used.
    const QString path = (fromEnv.isEmpty() ? QStringLiteral(VESK_SCREENS_DIR) : fromEnv) + u'/' + folder;
    // Made here so that no picture is lost on a fresh build tree whatever order the tests run in.
    QDir().mkpath(path);
    return path;
}

void savePicture(QQuickWindow *window, const QString &folder, const QString &name)
{
    settle();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QImage image = window->grabWindow();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(folder + u'/' + name + QStringLiteral(".png")));
}

void savePicturesInBothLanguages(QQuickWindow *window, const QString &folder, const QString &name,
                                 const std::function<void()> &reopen)
{
    for (const char *lang : {"en", "zh"}) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(lang));
        settle();
        if (reopen && QLatin1String(lang) != QLatin1String("en"))
            reopen();
        savePicture(window, folder, name + u'_' + QLatin1String(lang));
    }
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    settle();
}

QList<int> lineLengths(const QQuickItem &item, double width)
{
    QTextLayout layout(item.property("text").toString(), item.property("font").value<QFont>());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<int> lengths;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the length is read: it decides where this line breaks, and
        // so where the next createLine() starts. Any negative width selects the item's own.
        line.setLineWidth(width < 0 ? item.width() : width);
        lengths << line.textLength();
    }
    layout.endLayout();
    return lengths;
}

} // namespace SceneItems
