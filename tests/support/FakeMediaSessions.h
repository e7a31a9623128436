#pragma once

#include "platform/media/MediaSessions.h"

#include <QList>
#include <QSet>

// Media players as a test sees them: every request waits in `calls` until
// the test answers it, and the test says which players run and sends their
// notices.
class FakeMediaSessions : public platform::MediaSessions
{
public:
    struct Call
    {
        platform::MediaRequest request;
        Done done;
    };

    QList<Call> calls;
    QSet<QString> running;

    void run(const platform::MediaRequest &request, Done done) override { calls.append({request, std::move(done)}); }
    bool isRunning(const QString &player) const override
    {
        return player == QLatin1String("system") || running.contains(player);
    }

    // Answers the oldest waiting request.
    void answer(const QByteArray &output, bool ok = true, const QString &error = {})
    {
        Call call = calls.takeFirst();
        call.done({ok, output, error});
    }
    int count(platform::MediaRequest::Kind kind) const
    {
        int n = 0;
        for (const Call &call : calls)
            n += call.request.kind == kind;
        return n;
    }
    void notice(const QString &player) { emit playerChanged(player); }
    void playersCameOrWent() { emit playersChanged(); }
};
