#pragma once

#include <QImage>
#include <QRect>

namespace platform {

// Stills of the screen: what an area of the display shows now, in device
// pixels. X11 cannot leave our own windows out of the picture, so callers
// take one only while none of their overlays is mapped. Any thread; one
// picture at a time per object.
class ScreenPicture
{
public:
    virtual ~ScreenPicture() = default;
    // The area (in the display's pixels) as an opaque RGB32 image; null when
    // the display cannot be read.
    virtual QImage take(const QRect &area) = 0;

    static ScreenPicture &shared();
    static void install(ScreenPicture *picture);
};

// The X server's root window through MIT-SHM (a shared segment, no copy over
// the socket), with a plain GetImage where the extension is missing.
class X11ScreenPicture final : public ScreenPicture
{
public:
    QImage take(const QRect &area) override;
};

} // namespace platform
