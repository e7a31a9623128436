#pragma once

#include <QFuture>
#include <QString>

namespace platform {

// The system's on-device language model, asked to answer a prompt under
// instructions. This system has none: the model reports itself unavailable
// and is never to be asked (its answer would be a failed future). Tests
// install their own.
class LanguageModel
{
public:
    struct Options
    {
        bool greedy = true; // greedy sampling, the default temperature
        int maximumResponseTokens = 8;
    };

    virtual ~LanguageModel() = default;
    virtual bool isAvailable() const;
    // The generated text; a failed future when the model cannot answer.
    // Called on the main thread; the work must not run there.
    virtual QFuture<QString> respond(const QString &instructions, const QString &prompt, const Options &options) const;

    static const LanguageModel &shared();
    // Takes no ownership; nullptr returns to the system's.
    static void install(const LanguageModel *model);
};

} // namespace platform
