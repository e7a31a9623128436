#include "cleaning/ChatModel.h"

ChatModel::ChatModel(QObject *parent)
    : QObject(parent)
{
}
