#include "apps/SystemPluginsModel.h"

SystemPluginsModel::SystemPluginsModel(QObject *parent)
    : QObject(parent)
{
}
