#pragma once
#include <array>

// A map cell as (column, row).
using CellPair = std::array<int, 2>;
// Two tiles that can be linked, as their cells.
using LinkPair = std::array<CellPair, 2>;
