/*
 * These static helpers fill an UninstallerModel's members directly and emit its change signals by
 * hand; the review and result setters move the phase last, when the target and its data are
 * already in place.
 */
#pragma once

#include "apps/UninstallerModel.h"

// Puts an uninstaller model into a review or a result without a scan or a
// removal.
class UninstallerModelTestAccess
{
public:
    static void setReview(UninstallerModel &model, const AppInfo &target, const QList<FileItem> &items,
                          UninstallerModel::Mode mode = UninstallerModel::Mode::uninstall)
    {
        model.m_target = target;
        emit model.targetChanged();
        model.m_itemsOwner = target.url;
        model.setModeValue(mode);
        model.m_items = items;
        // m_items and the list model take the same list before itemsChanged goes out, so a
        // listener finds the two in agreement.
        model.m_itemList->reset(items);
        emit model.itemsChanged();
        model.setPhase(UninstallerModel::Phase::review);
    }
    static void setResult(UninstallerModel &model, const AppInfo &target, const RemoveResult &result,
                          DeleteMode deleteMode)
    {
        model.m_target = target;
        emit model.targetChanged();
        model.m_lastDeleteMode = deleteMode;
        model.setLastResult(result);
        model.setPhase(UninstallerModel::Phase::done);
    }
    static void setApps(UninstallerModel &model, const QList<AppInfo> &apps) { model.setApps(apps); }
};
