#pragma once

#include <QObject>

// State of the chat-files page.
// The page's own work is added with its subsystem; until then it holds nothing.
class ChatModel : public QObject
{
    Q_OBJECT
public:
    explicit ChatModel(QObject *parent = nullptr);
};
