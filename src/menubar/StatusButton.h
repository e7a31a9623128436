#pragma once

#include "monitor/Metric.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

// What the menu bar item shows: the mascot's face by the load of the first
// chosen metric ("ring" style), the readout of the chosen figures ("text"
// style), or the brand mark when no metric is chosen. A refresh redraws
// only when the rendering key changed (or when forced), so the sampler can
// ask after every pass; any change of the user defaults forces one.
class StatusButton : public QObject
{
    Q_OBJECT
public:
    using Figures = std::function<MetricFigures()>;
    // `figures` reads the live figures at each refresh; `scale` is the
    // pixels per point of the images.
    explicit StatusButton(Figures figures, qreal scale = 2, QObject *parent = nullptr);

    // "r" + the level digit in ring style, "t" + the value texts in text
    // style, after the stored metric list as written.
    static QString renderKey(const QString &listText, bool ring, const MetricFigures &figures);

    // Redraws when the key changed or `force`; true when it drew.
    bool refresh(bool force);
    // Forgets the last key, so that the next refresh draws.
    void reset();

    const QImage &image() const { return m_image; }
    // The figures in words ("CPU 12%, GPU 3%, Memory 48%") in ring style;
    // the readout shows them itself, so empty in text style.
    const QString &description() const { return m_description; }
    const QString &lastKey() const { return m_lastKey; }
    int drawCount() const { return m_draws; }

    static bool usesRingStyle();

signals:
    // A new image (and description) was drawn.
    void changed();

private:
    Figures m_figures;
    qreal m_scale;
    QString m_lastKey;
    QImage m_image;
    QString m_description;
    int m_draws = 0;
};
