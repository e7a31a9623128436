#include "care/MaintenanceModel.h"

MaintenanceModel::MaintenanceModel(QObject *parent)
    : QObject(parent)
{
}
