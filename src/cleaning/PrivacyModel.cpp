#include "cleaning/PrivacyModel.h"

PrivacyModel::PrivacyModel(QObject *parent)
    : QObject(parent)
{
}
