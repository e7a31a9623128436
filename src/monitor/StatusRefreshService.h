#pragma once

#include "foundation/ClockTimer.h"
#include "foundation/Service.h"

#include <QObject>
#include <functional>

// The window's status, read again at start and then every 30 seconds on the
// shared clock (the monitor's pace while nobody watches its figures). The
// disk and memory figures are read off the GUI thread and reach the monitor,
// and through it the low-disk alert, which so is judged on its own rhythm and
// not only when the window's status happens to refresh. GUI thread.
class StatusRefreshService final : public QObject, public Service
{
    Q_OBJECT
public:
    static constexpr int intervalMs = 30'000;

    // `sample` asks for one reading; by default the shared status's refresh.
    explicit StatusRefreshService(std::function<void()> sample = {}, QObject *parent = nullptr);

    QString name() const override { return QStringLiteral("StatusRefresh"); }
    void start() override;
    void stop() override;

    // The wait for the next pass (tests move a manual clock and check it).
    ClockTimer &timer() { return m_timer; }

private:
    void pass();

    std::function<void()> m_sample;
    ClockTimer m_timer;
};
