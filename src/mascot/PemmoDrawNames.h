#pragma once

#include "mascot/PemmoLook.h"
#include "mascot/PemmoMood.h"
#include "mascot/PemmoProp.h"
#include "mascot/PemmoStage.h"

#include <QList>
#include <QString>

// The names the views pass for stages, looks, moods and props ("done",
// "nightOwl", "happy", "broom"), read into the drawing's enumerations. An
// unknown name reads as the first case (a stage as done, the finished
// dessert), so a view always draws something.
namespace PemmoDrawNames {

PemmoStage stage(const QString &name);
PemmoLook look(const QString &name);
PemmoMood mood(const QString &name);
PemmoProp prop(const QString &name);

QString name(PemmoStage stage);
QString name(PemmoLook look);
QString name(PemmoMood mood);

QList<PemmoStage> allStages();
QList<PemmoLook> allLooks();
QList<PemmoMood> allMoods();

} // namespace PemmoDrawNames
