#pragma once

#include "mascot/PemmoEffectItem.h"
#include "mascot/PemmoProp.h"

// The tool the mascot holds: the magnifier while the application scans
// (held up to the eye while `peeking`), the broom while it cleans (swung by
// `sweep` degrees). `facing` is the side the figure looks at, −1 or 1.
class PemmoPropView : public PemmoEffectItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString prop READ prop WRITE setProp NOTIFY propChanged)
    Q_PROPERTY(int facing READ facing WRITE setFacing NOTIFY propChanged)
    Q_PROPERTY(bool peeking READ peeking WRITE setPeeking NOTIFY propChanged)
    Q_PROPERTY(double sweep READ sweep WRITE setSweep NOTIFY propChanged)
public:
    explicit PemmoPropView(QQuickItem *parent = nullptr);

    QString prop() const;
    void setProp(const QString &prop);
    int facing() const { return m_facing; }
    void setFacing(int facing);
    bool peeking() const { return m_peeking; }
    void setPeeking(bool peeking);
    double sweep() const { return m_sweep; }
    void setSweep(double sweep);

    void paint(QPainter *painter) override;
    static void paintProp(QPainter *painter, QPointF centre, double size, PemmoProp prop, int facing, bool peeking,
                          double sweep);

signals:
    void propChanged();

private:
    static void paintMagnifier(QPainter *painter, QPointF centre, double s, int facing, bool peeking);
    static void paintBroom(QPainter *painter, QPointF centre, double s, int facing, double sweep);
    PemmoProp m_prop = PemmoProp::none;
    int m_facing = 1;
    bool m_peeking = false;
    double m_sweep = 0;
};
