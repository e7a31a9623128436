/*
 * Places a centred column: a page 1400 wide gives left 140, width 1120; 600 gives 28, 544.
 */
#include "design/ContentColumn.h"

#include <algorithm>

double ContentColumn::left(double pageWidth)
{
    return std::max(kMargin, (pageWidth - kMaximumWidth) / 2);
}

double ContentColumn::width(double pageWidth)
{
    return std::max(0.0, std::min(kMaximumWidth, pageWidth - 2 * kMargin));
}

#include "moc_ContentColumn.cpp"
