/*
 * Takes stills of the X root window over a connection opened for each call. X11ScreenPicture::take
 * tries a shared memory segment first and asks for the pixels over the socket when that gives no
 * image. Both ways end in fromPixels, which copies the pixels out, so the returned image depends
 * on neither the segment nor the reply. A picture set through install takes the place of the
 * built-in one until null is installed.
 */
#include "platform/windows/ScreenPicture.h"
#include "platform/windows/X11Connection.h"

#include <QMutex>
#include <cstdlib>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

namespace platform {

namespace {

ScreenPicture *g_installed = nullptr;

// Copies 32-bit ZPixmap rows into an RGB32 image.
QImage fromPixels(const std::uint8_t *data, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    const int stride = width * 4;
    // Copied row by row because the QImage sets where its own rows start. The source has no
    // padding: at width 100, row 3 starts at byte 1200.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), data + qsizetype(y) * stride, size_t(stride));
    return image;
}

QImage viaShm(xcb_connection_t *c, xcb_window_t root, const QRect &area)
{
    const qsizetype bytes = qsizetype(area.width()) * area.height() * 4;
    const int id = shmget(IPC_PRIVATE, size_t(bytes), IPC_CREAT | 0600);
    if (id < 0)
        return {};
    void *memory = shmat(id, nullptr, 0);
    // Must follow shmat: removing a segment nobody is attached to destroys it at once. Linux still
    // lets the X server attach by id while this process holds it, and no return below can leak it.
    shmctl(id, IPC_RMID, nullptr); // gone once both sides detach
    if (memory == reinterpret_cast<void *>(-1))
        return {};
    QImage image;
    const xcb_shm_seg_t segment = xcb_generate_id(c);
    xcb_void_cookie_t attached = xcb_shm_attach_checked(c, segment, std::uint32_t(id), 0);
    // Waits for the server's answer; a server that cannot reach this memory reports an error here,
    // and the null image sends take() to the socket.
    if (xcb_generic_error_t *error = xcb_request_check(c, attached)) {
        std::free(error);
    } else {
        xcb_shm_get_image_reply_t *reply = xcb_shm_get_image_reply(
            c,
            xcb_shm_get_image(c, root, std::int16_t(area.x()), std::int16_t(area.y()), std::uint16_t(area.width()),
                              std::uint16_t(area.height()), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment, 0),
            nullptr);
        // The reply comes after the server has filled the segment, so the memory is read only now.
        if (reply && reply->depth >= 24)
            image = fromPixels(static_cast<const std::uint8_t *>(memory), area.width(), area.height());
        std::free(reply);
        xcb_shm_detach(c, segment);
    }
    shmdt(memory);
    return image;
}

QImage viaGetImage(xcb_connection_t *c, xcb_window_t root, const QRect &area)
{
    xcb_get_image_reply_t *reply = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, std::int16_t(area.x()), std::int16_t(area.y()),
                      std::uint16_t(area.width()), std::uint16_t(area.height()), ~0u),
        nullptr);
    QImage image;
    // The length is checked before copying: 100 by 50 pixels need 20000 bytes.
    if (reply && reply->depth >= 24 && xcb_get_image_data_length(reply) >= area.width() * area.height() * 4)
        image = fromPixels(xcb_get_image_data(reply), area.width(), area.height());
    std::free(reply);
    return image;
}

} // namespace

ScreenPicture &ScreenPicture::shared()
{
    if (g_installed)
        return *g_installed;
    static X11ScreenPicture host;
    return host;
}

void ScreenPicture::install(ScreenPicture *picture)
{
    g_installed = picture;
}

QImage X11ScreenPicture::take(const QRect &area)
{
    if (area.isEmpty())
        return {};
    const X11Connection x11 = connectToX11({});
    if (!x11.connection)
        return {};
    const xcb_query_extension_reply_t *shm = xcb_get_extension_data(x11.connection, &xcb_shm_id);
    QImage image = shm && shm->present ? viaShm(x11.connection, x11.root, area) : QImage();
    if (image.isNull())
        image = viaGetImage(x11.connection, x11.root, area);
    xcb_disconnect(x11.connection);
    return image;
}

} // namespace platform
