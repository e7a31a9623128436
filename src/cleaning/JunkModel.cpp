#include "cleaning/JunkModel.h"

#include <QPointer>
#include <QtConcurrent>

JunkModel::JunkModel(QObject *parent)
    : QObject(parent)
{
}

void JunkModel::setScanning(bool value)
{
    if (m_scanning == value)
        return;
    m_scanning = value;
    emit scanningChanged();
}

void JunkModel::setCleaning(bool value)
{
    if (m_cleaning == value)
        return;
    m_cleaning = value;
    emit cleaningChanged();
}

void JunkModel::setScannedOnce(bool value)
{
    if (m_scannedOnce == value)
        return;
    m_scannedOnce = value;
    emit scannedOnceChanged();
}

void JunkModel::setProgress(double value)
{
    if (m_progress == value)
        return;
    m_progress = value;
    emit progressChanged();
}

void JunkModel::setProgressLabel(const QString &value)
{
    if (m_progressLabel == value)
        return;
    m_progressLabel = value;
    emit progressLabelChanged();
}

void JunkModel::setLastRecordID(const std::optional<QUuid> &value)
{
    if (m_lastRecordID == value)
        return;
    m_lastRecordID = value;
    emit lastRecordIDChanged();
}

QString JunkModel::lastRecordIDText() const
{
    return m_lastRecordID ? m_lastRecordID->toString(QUuid::WithoutBraces) : QString();
}

void JunkModel::setLastTrashed(qint64 value)
{
    if (m_lastTrashed == value)
        return;
    m_lastTrashed = value;
    emit lastTrashedChanged();
}

void JunkModel::setLastFreed(const std::optional<qint64> &value)
{
    if (m_lastFreed == value)
        return;
    m_lastFreed = value;
    emit lastFreedChanged();
}

QVariant JunkModel::lastFreedVariant() const
{
    return m_lastFreed ? QVariant(*m_lastFreed) : QVariant();
}

void JunkModel::setCategories(const QList<JunkCategory> &categories)
{
    m_categories = categories;
    emit categoriesChanged();
}

void JunkModel::setCategorySelected(int index, bool selected)
{
    if (index < 0 || index >= m_categories.size())
        return;
    for (FileItem &item : m_categories[index].items)
        item.selected = selected;
    emit categoriesChanged();
}

void JunkModel::setCleanupFailures(const QList<CleanupFailure> &failures)
{
    m_cleanupFailures = failures;
    emit cleanupFailuresChanged();
}

QFuture<QList<JunkCategory>> JunkModel::scanCategories()
{
    CategoryScan scan = m_categoryScan;
    if (!scan)
        return QtFuture::makeReadyFuture(QList<JunkCategory>());
    return QtConcurrent::run(scan);
}

QFuture<void> JunkModel::startScan()
{
    if (m_scanning || m_cleaning)
        return QtFuture::makeReadyFuture();
    setLastFreed(std::nullopt);
    const int generation = ++m_scanGeneration;
    setScanning(true);
    setProgress(0);
    QPointer<JunkModel> self(this);
    return scanCategories().then(this, [self, generation](const QList<JunkCategory> &categories) {
        if (!self || self->m_scanGeneration != generation)
            return;
        self->setCategories(categories);
        self->setScanning(false);
        self->setScannedOnce(true);
        self->setProgress(1);
    });
}

void JunkModel::cancelScan()
{
    ++m_scanGeneration;
    setScanning(false);
    setProgress(0);
}
