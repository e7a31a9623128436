#pragma once

#include <QColor>
#include <QQuickPaintedItem>

// Draws one symbol (by its symbol name) in one colour, crisp at any size. The
// icon images are single-colour drawings; their "currentColor" becomes `color`.
class SymbolImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    explicit SymbolImage(QQuickItem *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;
    // Paints the symbol `name` in `color`, fitted into `target` and centred
    // there, for C++ drawings that place symbols themselves.
    static void paintSymbol(QPainter *painter, const QString &name, const QColor &color, const QRectF &target);

signals:
    void nameChanged();
    void colorChanged();

private:
    QString m_name;
    QColor m_color = Qt::black;
    QByteArray m_svg; // with the colour filled in
    void rebuild();
};
