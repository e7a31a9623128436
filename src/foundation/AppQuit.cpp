#include "foundation/AppQuit.h"

#include "foundation/ClockTimer.h"
#include "foundation/RunningApps.h"

#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QtConcurrent>
#include <vector>

namespace AppQuit {

namespace {

using Instances = std::shared_ptr<std::vector<std::unique_ptr<Instance>>>;

// A copy asked through the running applications' list, which tests replace;
// a copy gone meanwhile reads as ended at the first check.
class ListedInstance : public Instance
{
public:
    explicit ListedInstance(platform::RunningApplication app)
        : m_app(std::move(app))
    {
    }
    bool alive() const override { return !platform::RunningApplications::shared().hasTerminated(m_app); }

private:
    platform::RunningApplication m_app;
};

bool anyAlive(const Instances &instances)
{
    for (const std::unique_ptr<Instance> &instance : *instances) {
        if (instance->alive())
            return true;
    }
    return false;
}

// Checks the instances on the clock until they have ended or the checks run out.
class QuitWatch : public QObject
{
public:
    QuitWatch(Instances instances, Pace pace, QObject *parent)
        : QObject(parent)
        , m_instances(std::move(instances))
        , m_pace(pace)
        , m_timer(this)
    {
        connect(&m_timer, &ClockTimer::timeout, this, &QuitWatch::step);
        m_promise.start();
    }
    QFuture<bool> future() { return m_promise.future(); }
    void step()
    {
        ++m_checks;
        if (!anyAlive(m_instances))
            return finish(true);
        if (m_checks >= m_pace.checks)
            return finish(false);
        m_timer.start(m_pace.intervalMs);
    }
    ~QuitWatch() override
    {
        if (!m_done)
            finish(false);
    }

private:
    void finish(bool quit)
    {
        // What ended must not read as running from a list taken before:
        // the next question about running programs lists them afresh.
        if (quit && !m_instances->empty())
            RunningApps::resetSnapshot();
        m_done = true;
        m_promise.addResult(quit);
        m_promise.finish();
        deleteLater();
    }

    Instances m_instances;
    Pace m_pace;
    ClockTimer m_timer;
    QPromise<bool> m_promise;
    int m_checks = 0;
    bool m_done = false;
};

} // namespace

Opener processOpener()
{
    return [](const platform::RunningApplication &app) -> std::unique_ptr<Instance> {
        platform::RunningApplications::shared().terminate(app);
        return std::make_unique<ListedInstance>(app);
    };
}

QFuture<bool> quit(Lister list, Pace pace, QObject *context, Opener open)
{
    QPointer<QObject> owner(context);
    auto ask = [list = std::move(list), open = std::move(open)] {
        auto instances = std::make_shared<std::vector<std::unique_ptr<Instance>>>();
        for (const platform::RunningApplication &app : list()) {
            // Instances gone meanwhile drop out.
            if (std::unique_ptr<Instance> instance = open(app))
                instances->push_back(std::move(instance));
        }
        return instances;
    };
    return QtConcurrent::run(std::move(ask))
        .then(context,
              [owner, pace](const Instances &instances) {
                  auto *watch = new QuitWatch(instances, pace, owner.data());
                  QFuture<bool> future = watch->future();
                  watch->step();
                  return future;
              })
        .unwrap();
}

} // namespace AppQuit
