#pragma once

#include "foundation/AppInfo.h"
#include "foundation/DeleteMode.h"
#include "foundation/RemoveResult.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

// What the uninstaller page's faces show of the model's values, worded in
// the current language.
namespace UninstallerFaces {

// A past date as a phrase relative to `now`, with named forms for a count
// of one ("yesterday", "last month"); "just now" under a minute.
QString relativeDate(const QDateTime &when, const QDateTime &now);

// One entry per application for the list's cards: url, name, bundle
// identifier, size, the size text ("Calculating…" until measured) and the
// last use as a relative phrase (empty without a date).
QVariantList appCards(const QList<AppInfo> &apps, const QDateTime &now);

// The result face: counts, bytes, failures, whether the files are still in
// the Trash and which of Reclaim Space and Undo apply. `bundle` is the
// application's path in an uninstall: failing to remove it is reported as
// an unfinished removal.
QVariantMap result(const RemoveResult &r, bool released, DeleteMode deleteMode, const std::optional<QString> &bundle);

} // namespace UninstallerFaces
