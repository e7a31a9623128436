#pragma once

#include <QCollator>
#include <QString>
#include <algorithm>

// The Finder's order of names, the one order of every list sorted by name:
// numbers by value, letters without regard to case, by the user's language
// (English rules where the process has no locale, since the plain "C"
// locale collates by code point).
namespace FinderOrder {

QCollator collator();

// Sorts `items` stably by the name `nameOf` gives for each.
template<typename List, typename NameOf>
void sort(List &items, NameOf nameOf)
{
    const QCollator order = collator();
    std::stable_sort(items.begin(), items.end(),
                     [&](const auto &a, const auto &b) { return order.compare(nameOf(a), nameOf(b)) < 0; });
}

} // namespace FinderOrder
