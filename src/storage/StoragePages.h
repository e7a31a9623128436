#pragma once

#include "storage/BigFilesModel.h"
#include "storage/DiskMapModel.h"
#include "storage/ExternalDrives.h"
#include "storage/SpaceLedgerModel.h"
#include "storage/SystemDataModel.h"

#include <QObject>
#include <QQmlEngine>

// The page models of the storage section, created once and never replaced.
// QML sees the shared instance as `StoragePages`.
class StoragePages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(DiskMapModel *diskMap READ diskMap CONSTANT)
    Q_PROPERTY(BigFilesModel *bigFiles READ bigFiles CONSTANT)
    // The space ledger is process-wide (the launch sequence loads it too).
    Q_PROPERTY(SpaceLedgerModel *spaceLedger READ spaceLedger CONSTANT)
    Q_PROPERTY(SystemDataModel *systemData READ systemData CONSTANT)
    // The attached drives are process-wide (the launch sequence starts them).
    Q_PROPERTY(ExternalDrives *externalDrives READ externalDrives CONSTANT)
public:
    static StoragePages &shared();
    static StoragePages *create(QQmlEngine *, QJSEngine *);

    DiskMapModel *diskMap() const { return m_diskMap; }
    BigFilesModel *bigFiles() const { return m_bigFiles; }
    SpaceLedgerModel *spaceLedger() const { return &SpaceLedgerModel::shared(); }
    SystemDataModel *systemData() const { return m_systemData; }
    ExternalDrives *externalDrives() const { return &ExternalDrives::shared(); }

private:
    // One instance, shared(): QML's singleton asks create() for it.
    explicit StoragePages(QObject *parent = nullptr);
    DiskMapModel *m_diskMap = nullptr;
    BigFilesModel *m_bigFiles = nullptr;
    SystemDataModel *m_systemData = nullptr;
};
