#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

namespace platform {

// How an interactive region capture ended.
enum class RegionCaptureOutcome {
    file,     // the chosen region was written as PNG to the requested path
    none,     // cancelled (Esc), or nothing was written
    timedOut, // nobody chose a region within the time limit
    refused,  // the desktop would not let the program read the screen
};

// Lets the user drag a rectangle over the screen and writes that region as a
// PNG file. Under X11 every screen is grabbed once and shown frozen in a
// full-screen selection window; elsewhere the desktop's screenshot portal
// asks the user. The answer comes back on the calling (GUI) thread.
class RegionCapture
{
public:
    static constexpr int timeoutSeconds = 180;
    using Done = std::function<void(RegionCaptureOutcome)>;

    virtual ~RegionCapture() = default;
    virtual void capture(const QString &path, Done done) = 0;

    // The X server's when one answers, else the portal's.
    static std::unique_ptr<RegionCapture> makeDefault();
};

// The whole X screen (every monitor of the root window) as one image, read
// once from the server; null without an X server.
QImage grabX11Screen(const QString &display = QString());

// Writes a captured image as PNG at `path` with light compression: captures
// are written while the user waits, and kept only until they are imported.
bool writeCapturePng(const QImage &image, const QString &path);

} // namespace platform
