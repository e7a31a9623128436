#pragma once

#include "overview/AssistantMessage.h"

#include <QAbstractListModel>
#include <QQmlEngine>

// The assistant's conversation, oldest first, for the view.
class AssistantMessageList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the assistant's conversation")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { IdRole = Qt::UserRole + 1, FromUserRole, TextRole, ActionsRole, PlanRole };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_messages.size()); }
    // One message as the view reads it (fromUser, text); empty out of range.
    Q_INVOKABLE QVariantMap get(int row) const;
    const QList<AssistantMessage> &messages() const { return m_messages; }
    void append(const AssistantMessage &message);
    // Appends a reply that owns its plan: the plan stays as long as the
    // message does, whatever plans come after it, and goes when the
    // conversation is cleared (a plan still running finishes first).
    void appendOwningPlan(const AssistantMessage &message);
    void clear();

signals:
    void countChanged();

private:
    QList<AssistantMessage> m_messages;
    QList<QPointer<QObject>> m_ownedPlans;
};
