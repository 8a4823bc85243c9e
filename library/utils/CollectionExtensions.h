#pragma once

// List operations the standard library does not spell out.

#include <algorithm>
#include <vector>

namespace Korvale::Library::Utils
{

class CollectionExtensions
{
public:
    // Appends `item` unless an equal element is already there; true when it was appended.
    template <class T, class Allocator>
    static bool AddIfNotContained(std::vector<T, Allocator>& list, const T& item)
    {
        if (std::find(list.begin(), list.end(), item) != list.end())
        {
            return false;
        }
        list.push_back(item);
        return true;
    }
};

} // namespace Korvale::Library::Utils
