#include "cleaning/SlimModel.h"

SlimModel::SlimModel(QObject *parent)
    : QObject(parent)
{
}
