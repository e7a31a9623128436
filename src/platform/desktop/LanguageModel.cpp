/*
 * Supplies a language model that declines every prompt, unless an installed one takes its place
 * through the atomic pointer that `shared` reads on each call.
 */
#include "platform/desktop/LanguageModel.h"

#include <QException>
#include <QPromise>
#include <atomic>

namespace platform {

namespace {
std::atomic<const LanguageModel *> installed{nullptr};

class Unavailable : public QException
{
public:
    // Qt copies and rethrows a stored exception through these two overrides; without them its
    // concrete type would be lost.
    void raise() const override { throw *this; }
    Unavailable *clone() const override { return new Unavailable(*this); }
};
} // namespace

bool LanguageModel::isAvailable() const
{
    return false;
}

QFuture<QString> LanguageModel::respond(const QString &, const QString &, const Options &) const
{
    QPromise<QString> promise;
    promise.start();
    promise.setException(Unavailable());
    // Finished before it is returned, so waiting on the future cannot block.
    promise.finish();
    return promise.future();
}

const LanguageModel &LanguageModel::shared()
{
    static const LanguageModel system;
    const LanguageModel *override = installed.load();
    return override ? *override : system;
}

void LanguageModel::install(const LanguageModel *model)
{
    installed.store(model);
}

} // namespace platform
