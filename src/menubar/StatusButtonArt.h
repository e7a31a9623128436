#pragma once

#include "monitor/Metric.h"

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

// The pictures of the menu bar item, drawn in black on transparency (the
// host tints them): the brand mark, the mascot's face by load level, and
// the two-line readout of chosen figures beside a small brand mark. Sizes
// are in points; `scale` gives the pixels per point of the image.
namespace StatusButtonArt {

// One column of the readout: the short label ("CPU"), the value ("12%") and
// the column's width in points.
struct Column
{
    QString label;
    QString value;
    double width = 0;
};

QSizeF brandMarkSize();
QSizeF faceSize();
// Round up (16 + Σ (6 + column width)) × 22.
QSizeF readoutSize(const QList<Column> &columns);

// The column for a metric: its short label and width, and its value text.
Column column(Metric metric, const MetricFigures &figures);

QImage brandMark(qreal scale);
// Level 0 smiles, 1 is level, 2 frowns.
QImage face(int level, qreal scale);
QImage readout(const QList<Column> &columns, qreal scale);

// The value's font size in a column: 10 pt when it fits, else shrunk to fit
// and never below 7 pt.
double valuePointSize(const QString &value, double width);

// The image in one colour, keeping its alpha (a host without template
// images gets the mark in the colour of its text).
QImage tinted(const QImage &image, const QColor &color);

} // namespace StatusButtonArt
