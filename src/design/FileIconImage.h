#pragma once

#include <QImage>
#include <QQuickPaintedItem>

// The desktop's icon of a file or folder, from the shared icon cache.
class FileIconImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    // True when the desktop has no icon to show (no icon theme).
    Q_PROPERTY(bool empty READ empty NOTIFY pathChanged)
    // True for a folder, so the kit's stand-in can show a folder too.
    Q_PROPERTY(bool folder READ folder NOTIFY pathChanged)
public:
    explicit FileIconImage(QQuickItem *parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString &path);
    bool empty() const { return m_empty; }
    bool folder() const { return m_folder; }
    void paint(QPainter *painter) override;

signals:
    void pathChanged();

private:
    QString m_path;
    QImage m_icon;
    bool m_empty = true;
    bool m_folder = false;
};
