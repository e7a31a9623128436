#pragma once

#include "overview/AssistantAction.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUuid>

// One bubble of the assistant's conversation: the user's question or a
// reply, with the reply's buttons and, for a free-up reply, its plan (the
// conversation owns the plans of the replies it was given; the view shows
// them). Messages are the same when their ids are.
struct AssistantMessage
{
    QUuid id = QUuid::createUuid();
    bool fromUser = false;
    QString text;
    QList<AssistantAction> actions;
    QPointer<QObject> plan;

    bool operator==(const AssistantMessage &other) const { return id == other.id; }
};
