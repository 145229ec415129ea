#pragma once

#include <array>
#include <cstddef>
#include <type_traits>

namespace lattisim {

// An array indexed by a scoped enumeration whose values count from 0: entry i belongs to the
// value i. An entry named in the code is indexed by its enumerator (HeatCapacity[CellType::
// Steam]); the positions stay open to the loops that walk every entry in order, as a file's
// fields and an editor's columns do. It adds no member to its std::array: the size, the layout
// and the code the compiler makes for an access are the array's. A braced list of rows takes
// one brace more than the std::array's: for the table, its std::array and the array inside.
template <class T, class Enum, std::size_t Size> struct EnumArray : std::array<T, Size> {
    static_assert(std::is_enum_v<Enum>);

    using std::array<T, Size>::operator[];
    constexpr T& operator[](Enum e) {
        return std::array<T, Size>::operator[](static_cast<std::size_t>(e));
    }
    constexpr const T& operator[](Enum e) const {
        return std::array<T, Size>::operator[](static_cast<std::size_t>(e));
    }
};

} // namespace lattisim
