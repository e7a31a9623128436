#include "apps/LoginItemsModel.h"

LoginItemsModel::LoginItemsModel(QObject *parent)
    : QObject(parent)
{
}
