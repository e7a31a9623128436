#pragma once

#include "foundation/Toast.h"

#include <QObject>
#include <QVariant>
#include <optional>

// The observable record of what the notch panel does. So far it carries the
// peek message and the open flag; pages and geometry come with the panel.
class NotchState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY expandedChanged)
    Q_PROPERTY(QVariant message READ messageVariant NOTIFY messageChanged)
public:
    explicit NotchState(QObject *parent = nullptr);

    bool expanded() const { return m_expanded; }
    void setExpanded(bool value);

    // The peek currently shown in the notch.
    const std::optional<Toast> &message() const { return m_message; }
    // Announced only when the message really differs from the shown one.
    void setMessage(const std::optional<Toast> &message);
    QVariant messageVariant() const;

signals:
    void expandedChanged();
    void messageChanged();

private:
    bool m_expanded = false;
    std::optional<Toast> m_message;
};
