#include "apps/UpdatesModel.h"

UpdatesModel::UpdatesModel(QObject *parent)
    : QObject(parent)
{
}
