#pragma once

#include <QStringList>

// What of this program keeps working in the background, as its switches and
// safe mode leave it: the settings' own-energy section lists it.
QStringList appResidentFeatures();
// The same with this many desktop widgets open.
QStringList appResidentFeaturesWith(qsizetype widgets);
