/*
 * Maps each kind to a fixed text key and to the title and hint shown for it. The key from
 * rawValue() is what fromRawValue() searches for, so the two can't drift apart, while titles and
 * hints are picked anew at each call.
 */
#include "photos/PhotoSlimKind.h"

#include "foundation/Lang.h"

namespace PhotoSlimKind {

QString rawValue(Kind kind)
{
    // No default label, so compilers that check enum switches can point out a kind added without a
    // key. The return below serves values outside the enum.
    switch (kind) {
    case screenshots:
        return QStringLiteral("screenshots");
    case recordings:
        return QStringLiteral("recordings");
    case videos:
        return QStringLiteral("videos");
    case gifs:
        return QStringLiteral("gifs");
    }
    return {};
}

std::optional<Kind> fromRawValue(const QString &raw)
{
    // Compares exactly, case included: "gifs" is found, "GIFs" and an empty text are not. A new
    // kind has to be in allCases to be found here.
    for (Kind kind : allCases) {
        if (rawValue(kind) == raw)
            return kind;
    }
    return std::nullopt;
}

QString title(Kind kind)
{
    switch (kind) {
    case screenshots:
        return Lang::pick("截图", "Screenshots");
    case recordings:
        return Lang::pick("屏幕录制", "Screen Recordings");
    case videos:
        return Lang::pick("大视频", "Large Videos");
    case gifs:
        return Lang::pick("动图和表情包", "GIFs & Stickers");
    }
    return {};
}

QString hint(Kind kind)
{
    // The month and the 200 MB repeat the limits in PhotoSlim.cpp (kPreselectAge and kLargeVideo);
    // change them together.
    switch (kind) {
    case screenshots:
        return Lang::pick("一个月前的截图大多用完就忘了", "Most screenshots older than a month are forgotten");
    case recordings:
        return Lang::pick("录屏动辄几百 MB，留下需要的就好", "Recordings get big fast; keep the ones you need");
    case videos:
        return Lang::pick("超过 200 MB 的视频，确认已备份再删", "Videos over 200 MB — make sure they're backed up");
    case gifs:
        return Lang::pick("下载、聊天里攒下的动图", "GIFs collected from downloads and chats");
    }
    return {};
}

} // namespace PhotoSlimKind
