/*
 * Queues requests for administrator rights and settles the promise of each with the user's answer.
 * The front of the queue is the request on show, and the dialog's texts are read from it. A
 * request leaves the queue before its promise is answered, whether through reply or through the
 * declining of all on uninstall.
 */
#include "app/AdminPrompt.h"

#include "foundation/Lang.h"

#include <QPointer>

namespace {

void answer(QPromise<bool> &promise, bool agreed)
{
    // The result must go in before finish, since a finished promise takes no more results.
    promise.addResult(agreed);
    promise.finish();
}

} // namespace

AdminPrompt::AdminPrompt(QObject *parent)
    : QObject(parent)
{
}

AdminPrompt::~AdminPrompt()
{
    // Nobody will answer any more: the requests end as declined.
    uninstall();
}

AdminPrompt &AdminPrompt::shared()
{
    static auto *instance = new AdminPrompt;
    return *instance;
}

AdminPrompt *AdminPrompt::create(QQmlEngine *, QJSEngine *)
{
    AdminPrompt *instance = &shared();
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

void AdminPrompt::install()
{
    m_installed = true;
    // The shell calls on the main thread, where this object lives; the guard
    // covers a call that comes after it is gone.
    platform::setAdminConfirmation([prompt = QPointer<AdminPrompt>(this)](const platform::AdminRequest &request) {
        return prompt ? prompt->ask(request) : QtFuture::makeReadyFuture(false);
    });
}

void AdminPrompt::uninstall()
{
    // An instance that was never installed leaves a confirmation set by another one alone.
    if (m_installed)
        platform::setAdminConfirmation({});
    m_installed = false;
    declineAll();
}

QFuture<bool> AdminPrompt::ask(const platform::AdminRequest &request)
{
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    m_queue.push_back({request, promise});
    // A request joining a non-empty queue changes nothing on show, so only the first one signals.
    if (m_queue.size() == 1)
        emit openChanged();
    return promise->future();
}

QString AdminPrompt::title() const
{
    if (m_queue.empty())
        return QString();
    return Lang::pick("需要管理员权限", "Administrator permission needed");
}

QString AdminPrompt::message() const
{
    if (m_queue.empty())
        return QString();
    const platform::AdminRequest &request = m_queue.front().request;
    if (request.itemCount <= 0)
        return request.prompt;
    const QString count =
        request.itemCount == 1
            ? Lang::pick("1 项需要管理员权限。", "1 item needs administrator permission.")
            : Lang::pick("%1 项需要管理员权限。", "%1 items need administrator permission.").arg(request.itemCount);
    if (request.reason.isEmpty())
        return count;
    // English needs a space between the sentences; the Chinese full stop does not.
    return count + (Lang::isEnglish() ? QStringLiteral(" ") : QString()) + request.reason;
}

void AdminPrompt::reply(bool agreed)
{
    if (m_queue.empty())
        return;
    const Pending shown = std::move(m_queue.front());
    // Taken off before the signal and the answer, so code run by either sees the next request in
    // front and may call ask.
    m_queue.pop_front();
    emit openChanged();
    answer(*shown.promise, agreed);
}

void AdminPrompt::declineAll()
{
    if (m_queue.empty())
        return;
    std::deque<Pending> queue;
    // Requests queued by code that runs during the loop land in m_queue, not in the deque being
    // walked.
    queue.swap(m_queue);
    emit openChanged();
    for (Pending &pending : queue)
        answer(*pending.promise, false);
}

#include "moc_AdminPrompt.cpp"
