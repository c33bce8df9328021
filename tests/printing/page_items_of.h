#pragma once

#include "printing/recorded_pages.h"

#include <variant>
#include <vector>

// The items of one kind among a page's items, in drawing order.
template <class Item>
std::vector<Item> ItemsOf(const std::vector<PageItem>& items)
{
    std::vector<Item> found;
    for (const PageItem& item : items) {
        if (const auto* wanted = std::get_if<Item>(&item))
            found.push_back(*wanted);
    }
    return found;
}
