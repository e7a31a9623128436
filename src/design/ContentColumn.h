#pragma once

#include <QObject>
#include <QQmlEngine>

// The one content column of a page: the title, the sub-tabs and the page's
// body all start at its left edge. It keeps a margin on both sides and, on a
// wide window, stops growing and sits in the middle.
class ContentColumn : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double margin READ margin CONSTANT)
    Q_PROPERTY(double maximumWidth READ maximumWidth CONSTANT)
public:
    static constexpr double kMargin = 28;
    static constexpr double kMaximumWidth = 1120;

    double margin() const { return kMargin; }
    double maximumWidth() const { return kMaximumWidth; }
    // The column's left edge and width inside a page `pageWidth` wide.
    Q_INVOKABLE static double left(double pageWidth);
    Q_INVOKABLE static double width(double pageWidth);

    explicit ContentColumn(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
};
