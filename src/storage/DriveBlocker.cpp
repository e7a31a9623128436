/*
 * Maps the kind of a blocking process to what a view shows for it: an advice line in one of two
 * languages, a symbol name and a fixed key. toVariant() gathers these with the process's own
 * fields into one map.
 */
#include "storage/DriveBlocker.h"

#include "foundation/Lang.h"

QString DriveBlocker::hint(Kind kind)
{
    switch (kind) {
    case Kind::app:
        return Lang::pick("可能开着这块盘里的文件", "May have a file from this drive open");
    case Kind::own:
        return Lang::pick("Pemmo自己在读它（比如空间地图），稍等或换个位置再推出",
                          "Pemmo itself is reading it (e.g. the Space Map)");
    case Kind::spotlight:
        return Lang::pick("Spotlight 正在给它建索引，等一两分钟再推出就好",
                          "Spotlight is indexing it — try again in a minute or two");
    case Kind::shell:
        return Lang::pick("终端里有窗口停在这块盘的文件夹里，先 cd 到别处或关掉那个窗口",
                          "A Terminal window is inside this drive — cd elsewhere or close it");
    // Leaves the switch for the return below it, which also serves a value outside the enum. With
    // no default label, a compiler can warn when a new kind is not handled here.
    case Kind::background:
        break;
    }
    return Lang::pick("后台程序", "Background process");
}

QString DriveBlocker::symbol(Kind kind)
{
    switch (kind) {
    case Kind::app:
        return QStringLiteral("app");
    case Kind::spotlight:
        return QStringLiteral("magnifyingglass");
    case Kind::shell:
        return QStringLiteral("terminal");
    // This program has no symbol of its own and shares the background one; key() and hint() still
    // tell the two apart.
    case Kind::own:
    case Kind::background:
        break;
    }
    return QStringLiteral("gearshape");
}

QString DriveBlocker::key(Kind kind)
{
    switch (kind) {
    case Kind::app:
        return QStringLiteral("app");
    case Kind::own:
        return QStringLiteral("own");
    case Kind::spotlight:
        return QStringLiteral("spotlight");
    case Kind::shell:
        return QStringLiteral("shell");
    case Kind::background:
        break;
    }
    return QStringLiteral("background");
}

// The start time is not passed on, so the pid in this map alone cannot show that the number still
// belongs to the same process.
QVariantMap DriveBlocker::toVariant() const
{
    return {
        {QStringLiteral("pid"), pid},         {QStringLiteral("name"), name},
        {QStringLiteral("kind"), key(kind)},  {QStringLiteral("symbol"), symbol(kind)},
        {QStringLiteral("hint"), hint(kind)}, {QStringLiteral("quittable"), quittable(kind)},
    };
}
