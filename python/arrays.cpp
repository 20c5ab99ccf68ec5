#include "python/arrays.h"

#include <limits>
#include <string>

#include "python/terrain.h"

namespace korvalen::python {

py::array mapView(py::object owner, const MapPicture& map) {
  return lent<std::uint8_t>(std::move(owner), {map.height(), map.width(), 4},
                            {static_cast<py::ssize_t>(map.bytesPerLine()), 4, 1}, map.bits());
}

py::array_t<std::int64_t, py::array::c_style | py::array::forcecast> heightRows(py::array heights) {
  if (heights.ndim() != 2)
    throw ValueError(
        "tablica wysokości musi mieć dwa wymiary (wiersze, kolumny), "
        "a ma " +
        std::to_string(heights.ndim()) + ".");
  const char kind = heights.dtype().kind();
  if (kind != 'i' && kind != 'u') throw ValueError("wysokości muszą być liczbami całkowitymi.");
  // Before a copy is made: an array far too large is refused as it is.
  CheckHeightArray(heights.shape(0), heights.shape(1));
  // Unsigned 64-bit values past the signed range would wrap in the copy.
  if (kind == 'u' && heights.itemsize() == 8) {
    const py::object highest = heights.attr("max")();
    if (highest.attr("__gt__")(py::int_(std::numeric_limits<std::int64_t>::max())).cast<bool>())
      throw ValueError("wysokość " + py::str(highest).cast<std::string>() +
                       " wykracza poza 32-bitowe liczby całkowite.");
  }
  // Throws MemoryError itself should the copy fail.
  return py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>(heights);
}

py::array_t<std::uint32_t> rowsArray(std::vector<std::uint32_t>&& cells, int rows, int columns) {
  auto* owned = new std::vector<std::uint32_t>(std::move(cells));
  py::capsule free(owned, [](void* p) { delete static_cast<std::vector<std::uint32_t>*>(p); });
  return py::array_t<std::uint32_t>({rows, columns}, owned->data(), free);
}

}  // namespace korvalen::python
