#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

// The row of a command table whose id is id; none when no row has it.
template <class Row, size_t N> const Row* rowOf(const Row (&rows)[N], int32_t id)
{
    const auto it = std::find_if(std::begin(rows), std::end(rows), [id](const Row& r) { return r.id == id; });
    return it == std::end(rows) ? nullptr : it;
}
