/*
 * Carries one shared promise from run() through a queued call, the confirmation's continuation and
 * a pool thread, until one of them calls answer(). A missing confirmation ends like a no, as
 * declined. The main event loop must turn for this, so blocking the main thread on the returned
 * future would wait forever.
 */
#include "ConfirmingAdminShell.h"

#include "support/FakeAdminShell.h"

#include <QCoreApplication>
#include <QPromise>
#include <QThreadPool>

namespace {

using Promise = std::shared_ptr<QPromise<platform::AdminResult>>;

void answer(const Promise &promise, const platform::AdminResult &result)
{
    promise->addResult(result);
    promise->finish();
}

const platform::AdminResult declined{platform::AdminResult::Status::declined, QString()};

} // namespace

QFuture<platform::AdminResult> ConfirmingAdminShell::run(const platform::AdminRequest &request)
{
    {
        // The lock covers just the list, which a test may read through requests() while another
        // thread calls run().
        QMutexLocker lock(&m_mutex);
        m_requests.append(request);
    }
    const Promise promise = std::make_shared<QPromise<platform::AdminResult>>();
    promise->start();
    QCoreApplication *app = QCoreApplication::instance();
    QMetaObject::invokeMethod(
        app,
        [request, promise, app] {
            const platform::AdminConfirmation confirm = platform::adminConfirmation();
            if (!confirm) {
                answer(promise, declined);
                return;
            }
            // Passing app as context brings the continuation back to the main thread. The lambdas
            // hold copies and not this, so the shell may be gone before the answer comes.
            confirm(request).then(app, [script = request.script, promise](bool agreed) {
                if (!agreed) {
                    answer(promise, declined);
                    return;
                }
                QThreadPool::globalInstance()->start(
                    [script, promise] { answer(promise, FakeAdminShell::runScript(script)); });
            });
        },
        Qt::QueuedConnection);
    return promise->future();
}

QList<platform::AdminRequest> ConfirmingAdminShell::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

ConfirmingAdminShell::Scope::Scope()
    : m_shell(std::make_shared<ConfirmingAdminShell>())
{
    platform::AdminShellBackend::setCurrent(m_shell);
}

ConfirmingAdminShell::Scope::~Scope()
{
    platform::AdminShellBackend::setCurrent(nullptr);
}
