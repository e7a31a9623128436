/*
 * Builds a new collator on each call, under which "file 2" sorts before "file 10".
 */
#include "foundation/FinderOrder.h"

#include <QLocale>

namespace FinderOrder {

QCollator collator()
{
    QCollator order(QLocale().language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale());
    order.setNumericMode(true);
    order.setCaseSensitivity(Qt::CaseInsensitive);
    return order;
}

} // namespace FinderOrder
