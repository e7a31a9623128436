#pragma once

#include <QList>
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
// The one view a page host shows: its only child, or, where that child is a
// loader that loads the view by address, the loader's item. Null when the
// host shows nothing or more than one item.
QQuickItem *shownView(QQuickItem *host);
// Lets queued calls, bindings and a frame or two run.
void settle();
// Presses and releases the left button over the middle of `item` once the
// window has placed its items, then settles.
void click(QQuickWindow *window, const QQuickItem &item);

// The middle of `item`'s height in scene coordinates (NaN for none), for
// checking that items side by side line up.
double verticalMiddle(const QQuickItem *item);

// How many characters each line of `item`'s text holds, laid out in its font
// at `width` (its own width when none is given), wrapping at words or
// anywhere as Text.Wrap does.
QList<int> lineLengths(const QQuickItem &item, double width = -1);

// The nearest visible item under `root` whose object name or text is `key`.
QQuickItem *findItem(QQuickItem *root, const QString &key);
// Clicks the middle of the item `key` names under `root` the way a person
// would; fails the test when there is none or it is disabled.
void click(QQuickWindow *window, QQuickItem *root, const QString &key);

// Where the view tests leave their pictures: `<build>/screens/<folder>`, or
// below $VESK_SCREENS_DIR when it is set; the folder is made when missing.
QString screensDir(const QString &folder);
// Lets the window settle, then saves it as `<folder>/<name>.png`.
void savePicture(QQuickWindow *window, const QString &folder, const QString &name);
// Saves `<folder>/<name>_en.png` and `<name>_zh.png`, setting the language for
// each; a change of language builds the page anew, so `reopen` brings back
// what the picture shows (an open dialog) before the Chinese one. Ends in
// English.
void savePicturesInBothLanguages(QQuickWindow *window, const QString &folder, const QString &name,
                                 const std::function<void()> &reopen = {});

} // namespace SceneItems
