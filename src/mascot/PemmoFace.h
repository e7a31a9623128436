#pragma once

#include "mascot/PemmoFacePainter.h"

#include <QImage>
#include <QQuickPaintedItem>

// The small mascot on its own: the finished dessert with its big face, in
// the centred square of the space it is given. The dessert is kept as an
// image per size; mood, blink, look and talk only redraw the features.
class PemmoFace : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString mood READ mood WRITE setMood NOTIFY stateChanged)
    Q_PROPERTY(double blink READ blink WRITE setBlink NOTIFY stateChanged)
    Q_PROPERTY(QPointF look READ look WRITE setLook NOTIFY stateChanged)
    Q_PROPERTY(double talk READ talk WRITE setTalk NOTIFY stateChanged)
public:
    explicit PemmoFace(QQuickItem *parent = nullptr);

    QString mood() const;
    void setMood(const QString &mood);
    double blink() const { return m_state.blink; }
    void setBlink(double blink);
    QPointF look() const { return m_state.look; }
    void setLook(QPointF look);
    double talk() const { return m_state.talk; }
    void setTalk(double talk);

    void paint(QPainter *painter) override;

signals:
    void stateChanged();

private:
    void changed();
    PemmoFaceState m_state;
    QImage m_dessert;
};
