#pragma once

#include "foundation/Feedback.h"

#include <QList>
#include <QObject>
#include <QTest>
#include <QVariant>
#include <memory>

// Records one kind of a model's feedback in the shape of a QSignalSpy's rows:
// a clean-up as (result, title), a toast as (toast), a page request as (page),
// an undo as (record id, message).
class FeedbackSpy : public QList<QList<QVariant>>
{
public:
    template<class Model>
    FeedbackSpy(Model *model, Feedback::Kind kind)
        : m_context(std::make_unique<QObject>())
    {
        QObject::connect(model, &Model::feedback, m_context.get(), [this, kind](const Feedback &f) {
            if (f.kind != kind)
                return;
            switch (kind) {
            case Feedback::Kind::cleanup:
                append({QVariant::fromValue(f.result), f.title ? QVariant(*f.title) : QVariant()});
                break;
            case Feedback::Kind::toast:
                append({QVariant::fromValue(f.message.value_or(Toast()))});
                break;
            case Feedback::Kind::page:
                append({QVariant(f.page)});
                break;
            case Feedback::Kind::undo:
                append({QVariant::fromValue(f.recordID.value_or(QUuid())),
                        f.message ? QVariant::fromValue(*f.message) : QVariant()});
                break;
            }
        });
    }

    // Waits for one more row, as QSignalSpy::wait does. The first wait
    // counts from the spy's making instead: the work it waits for may have
    // ended before the wait began (a continuation attached to a future that
    // is already finished runs at once, inside the call that started it).
    bool wait(int timeoutMs = 5000)
    {
        const qsizetype before = m_waited ? size() : 0;
        m_waited = true;
        return QTest::qWaitFor([&] { return size() > before; }, timeoutMs);
    }

private:
    std::unique_ptr<QObject> m_context;
    bool m_waited = false;
};
