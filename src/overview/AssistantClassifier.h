#pragma once

#include "foundation/ClockTimer.h"
#include "overview/AssistantIntent.h"

#include <QFutureWatcher>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

// Sorts a question the keyword rules cannot place by asking the on-device
// language model (platform::LanguageModel) for one of the intent labels. The
// model is never asked when the "onDeviceModel" setting is off or the model
// is unavailable; an answer that takes longer than 6 s on the monotonic
// clock is dropped. The model works off the GUI thread; the answer arrives on
// the main thread. One question at a time: a new one drops the one before.
class AssistantClassifier : public QObject
{
    Q_OBJECT
public:
    static constexpr int timeLimitMs = 6000;
    using Done = std::function<void(std::optional<AssistantIntent>)>;

    explicit AssistantClassifier(QObject *parent = nullptr);
    ~AssistantClassifier() override;

    // The instructions: the two header lines, then one line per label (raw
    // name, a full-width colon, what it covers), with no final newline.
    static QString instructions();

    // The keyword rules' intent, else the model's, else unknown.
    void route(const QString &text, std::function<void(AssistantIntent)> done);
    // The model's intent; none when it is off, unavailable, failing, too slow
    // or answers no label. May answer at once.
    void classify(const QString &text, Done done);

    // The wait for the model (tests move the clock and call its check()).
    ClockTimer &deadline() { return m_deadline; }

private:
    void finish(std::optional<AssistantIntent> intent);

    ClockTimer m_deadline;
    std::unique_ptr<QFutureWatcher<QString>> m_watcher;
    Done m_done;
};
