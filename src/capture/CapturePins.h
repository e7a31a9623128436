#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUuid>
#include <memory>

class CaptureStudio;
class QQmlEngine;
class QQuickWindow;

// The pinned images: frameless windows above every other window, each with
// its own flattened image, an opacity slider (down to 25 %) and a close
// button. A window that closes, however, leaves the list. Main thread.
class CapturePins : public QObject
{
    Q_OBJECT
public:
    explicit CapturePins(CaptureStudio &studio);
    ~CapturePins() override;

    int count() const { return int(m_pinned.size()); }
    QList<QQuickWindow *> windows() const;
    // Opens one more window; false when it could not be made.
    bool open(const QImage &image, const QString &title);
    void closeAll();

private:
    QQmlEngine &engine();
    void closed(const QUuid &id);

    CaptureStudio &m_studio;
    std::unique_ptr<QQmlEngine> m_ownEngine;
    QHash<QUuid, QPointer<QQuickWindow>> m_pinned;
};
