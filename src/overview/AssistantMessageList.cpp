/*
 * Holds the conversation as a flat list model for QML and looks after the lifetime of the plans
 * that replies bring along. Messages are only added at the end or cleared together; a plan handed
 * in with its reply becomes a child of the model, and clearing the conversation releases it.
 */
#include "overview/AssistantMessageList.h"

#include <utility>

int AssistantMessageList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_messages.size());
}

QVariant AssistantMessageList::data(const QModelIndex &index, int role) const
{
    // Turns away an index outside the current rows, so at() below cannot go out of range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AssistantMessage &m = m_messages.at(index.row());
    switch (role) {
    case IdRole:
        return m.id.toString(QUuid::WithoutBraces);
    case FromUserRole:
        return m.fromUser;
    case Qt::DisplayRole:
    case TextRole:
        return m.text;
    case ActionsRole: {
        QVariantList actions;
        for (const AssistantAction &action : m.actions)
            actions << action.toVariant();
        return actions;
    }
    case PlanRole:
        // Null for a message without a plan, and also once the plan has been destroyed.
        return QVariant::fromValue(m.plan.data());
    default:
        return {};
    }
}

QHash<int, QByteArray> AssistantMessageList::roleNames() const
{
    return {{IdRole, "messageId"},
            {FromUserRole, "fromUser"},
            {TextRole, "text"},
            {ActionsRole, "actions"},
            {PlanRole, "plan"}};
}

void AssistantMessageList::append(const AssistantMessage &message)
{
    // The row is taken before the append, because beginInsertRows must announce the position while
    // the list is still unchanged.
    const int row = int(m_messages.size());
    beginInsertRows({}, row, row);
    m_messages.append(message);
    endInsertRows();
    emit countChanged();
}

void AssistantMessageList::appendOwningPlan(const AssistantMessage &message)
{
    if (QObject *plan = message.plan.data()) {
        plan->setParent(this);
        m_ownedPlans << plan;
    }
    append(message);
}

void AssistantMessageList::clear()
{
    if (m_messages.isEmpty())
        return;
    beginResetModel();
    m_messages.clear();
    endResetModel();
    emit countChanged();
    // The cards that showed the plans are gone with the rows.
    for (const QPointer<QObject> &plan : std::exchange(m_ownedPlans, {})) {
        if (!plan)
            continue;
        // The plan is known only as a QObject, so its running state and signal are reached by
        // name. Deleting it during its work would cut that work short; the first change after
        // running means it has stopped.
        if (plan->property("running").toBool())
            connect(plan, SIGNAL(runningChanged()), plan, SLOT(deleteLater()));
        else
            plan->deleteLater();
    }
}

QVariantMap AssistantMessageList::get(int row) const
{
    if (row < 0 || row >= m_messages.size())
        return {};
    const AssistantMessage &m = m_messages.at(row);
    return {{QStringLiteral("fromUser"), m.fromUser}, {QStringLiteral("text"), m.text}};
}

#include "moc_AssistantMessageList.cpp"
