#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QString>

// An icon's picture at a given height: the picture scaled to fit (never
// above its own height), drawn in `color` when it is monochrome and in its
// own colours otherwise; without a picture, the dashed application symbol
// in `fallbackColor`. Its implicit size follows the picture's shape.
class MenuBarIconImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // A picture's data address ("data:image/png;base64,…"); empty: none.
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY imageChanged)
    Q_PROPERTY(bool monochrome READ monochrome WRITE setMonochrome NOTIFY imageChanged)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY imageChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY imageChanged)
    Q_PROPERTY(QColor fallbackColor READ fallbackColor WRITE setFallbackColor NOTIFY imageChanged)
public:
    explicit MenuBarIconImage(QQuickItem *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    QString source() const { return m_source; }
    void setSource(const QString &source);
    bool monochrome() const { return m_monochrome; }
    void setMonochrome(bool monochrome);
    double size() const { return m_size; }
    void setSize(double size);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor fallbackColor() const { return m_fallback; }
    void setFallbackColor(const QColor &color);

    // The drawn size for a picture and a wanted height.
    static QSizeF fitted(QSize picture, double height);

    void paint(QPainter *painter) override;

signals:
    void imageChanged();

private:
    void changed();

    QImage m_image;
    QString m_source;
    bool m_monochrome = true;
    double m_size = 16;
    QColor m_color = Qt::black;
    QColor m_fallback = Qt::gray;
};
