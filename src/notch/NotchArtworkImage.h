#pragma once

#include <QQuickPaintedItem>

// The now-playing model's artwork, filling the item (aspect kept, overflow
// cut) inside a rounded square of `radius`. Draws nothing without artwork.
class NotchArtworkImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
public:
    explicit NotchArtworkImage(QQuickItem *parent = nullptr);

    double radius() const { return m_radius; }
    void setRadius(double radius);
    void paint(QPainter *painter) override;

signals:
    void radiusChanged();

private:
    double m_radius = 0;
};
