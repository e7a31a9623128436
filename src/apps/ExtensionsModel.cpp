#include "apps/ExtensionsModel.h"

ExtensionsModel::ExtensionsModel(QObject *parent)
    : QObject(parent)
{
}
