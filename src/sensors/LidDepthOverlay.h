#pragma once

#include "sensors/LidDepthPorts.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <memory>

class LidOverlayWindow;
class QWindow;

// The lid depth effect's windows: the overlay over the whole built-in screen,
// the previous overlay while it fades out, and a practically invisible
// one-pixel presence window kept from the first preparation on. Still
// pictures are padded on one worker thread; a newer show or a hide makes an
// older preparation harmless (the build token). Main thread.
class LidDepthOverlay final : public QObject, public LidDepthOverlayPort
{
    Q_OBJECT
public:
    // `screens` tells which screen a still must still show; `canStream`
    // whether the host streams the screen at all (without a stream there is
    // no live overlay: the controller shows a still instead).
    LidDepthOverlay(platform::LidScreens &screens, bool canStream, QObject *parent = nullptr);
    ~LidDepthOverlay() override;

    QWindow *window() const override;
    bool hasPicture() const override;
    void prepare() override;
    bool showLive(const platform::LidScreen &screen, double startAngle, double fadeIn,
                  const LidDepthTuning &tuning) override;
    bool showStill(const LidPicture &picture, double startAngle, double fadeIn, const LidDepthTuning &tuning) override;
    void setPicture(const QImage &picture) override;
    void setLiveFrame(const QImage &frame) override;
    void render(const LidDepthTuning &tuning, double progress, double angle) override;
    void hide(double fadeSeconds) override;
    void releaseLive() override {}

    // Whether a window of ours covers the screen (a still taken now would show it).
    bool isMapped() const { return m_window || m_fadingWindow; }
    QWindow *fadingWindow() const;
    QWindow *presenceWindow() const { return m_presence.get(); }
    // Pictures installed so far, and the last one's source.
    int installs() const { return m_installs; }
    qint64 lastInstalledKey() const { return m_lastInstalledKey; }
    // Waits for the picture preparations in flight (for tests).
    void waitForPreparations() { m_buildPool.waitForDone(); }

private:
    bool makeWindow(const platform::LidScreen &screen, double pixelScale);
    void install(const QImage &padded, qint64 sourceKey);
    void reveal();
    static void close(LidOverlayWindow *window);

    platform::LidScreens &m_screens;
    bool m_canStream;
    LidOverlayWindow *m_window = nullptr;
    LidOverlayWindow *m_fadingWindow = nullptr;
    std::unique_ptr<QWindow> m_presence;
    bool m_hasRenderer = false;
    bool m_hasTriedToBuildRenderer = false;
    int m_buildToken = 0;
    QThreadPool m_buildPool;
    QSizeF m_screenSize;
    double m_pixelScale = 1;
    double m_startAngle = 90;
    LidDepthGeometry m_geometry;
    LidBlurGradient m_gradient;
    // Not the settings' defaults: every show and render brings the current ones.
    LidDepthTuning m_tuning{2.7, 2.0, 0.4, 0.7, 55.0, 0.4};
    double m_fadeIn = 0.07;
    bool m_hasRevealed = false;
    int m_installs = 0;
    qint64 m_lastInstalledKey = 0;
};
