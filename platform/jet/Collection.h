#pragma once
// The read side every DAO collection shares: Count, Item by name (case-insensitive, as
// Jet compares object names) or by 0-based number, and iteration. Item raises 3265
// ("item not found in this collection") for a name or number it does not hold.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/jet/Catalogue.h"
#include "platform/jet/JetErrors.h"

namespace jet {

template <class T>
class Collection {
public:
    int Count() const { return static_cast<int>(m_items.size()); }

    std::shared_ptr<T> Item(std::string_view name) const {
        if (auto found = Find(name)) return found;
        Raise(err::kItemNotFound, name);
    }
    std::shared_ptr<T> Item(int index) const {
        if (index < 0 || index >= Count()) Raise(err::kItemNotFound, std::to_string(index));
        return m_items[static_cast<std::size_t>(index)];
    }
    std::shared_ptr<T> operator[](std::string_view name) const { return Item(name); }
    std::shared_ptr<T> operator[](int index) const { return Item(index); }

    // nullptr when absent: for callers that only ask whether a name exists.
    std::shared_ptr<T> Find(std::string_view name) const {
        for (const auto& item : m_items) {
            if (SameName(item->Name(), name)) return item;
        }
        return nullptr;
    }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

protected:
    std::vector<std::shared_ptr<T>> m_items;
};

}  // namespace jet
