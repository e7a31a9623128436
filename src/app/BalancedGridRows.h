#pragma once

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <optional>

// The rows of the balanced grid the toolbox cards sit in: as many columns as
// fit at `minWidth` apart by `spacing`, and the cards spread over the rows so
// that row lengths differ by at most one, the longer rows first (10 cards in
// 4 columns give 4, 3, 3, not 4, 4, 2). `BalancedGridRows` in QML.
class BalancedGridRows : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit BalancedGridRows(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // The width the grid takes: the offered one, or four columns when none is offered.
    static double width(std::optional<double> offered, double minWidth, double spacing);
    // Columns at width `width`: at least one.
    static int columns(double width, double minWidth, double spacing);
    // The number of cards in each row, top to bottom.
    static QList<int> rows(int count, std::optional<double> offered, double minWidth, double spacing);
    // The width of each card in a row of `cardsInRow` cards.
    static double cardWidth(double width, int cardsInRow, double spacing);

    Q_INVOKABLE QVariantList rowLengths(int count, double width, double minWidth, double spacing) const;
    Q_INVOKABLE double columnWidth(double width, int cardsInRow, double spacing) const
    {
        return cardWidth(width, cardsInRow, spacing);
    }
    Q_INVOKABLE double naturalWidth(double minWidth, double spacing) const
    {
        return width(std::nullopt, minWidth, spacing);
    }
};
