#include "overview/CheckupModel.h"

CheckupModel::CheckupModel(QObject *parent)
    : QObject(parent)
{
}
