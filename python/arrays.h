#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <vector>

#include "core/terrain/map_picture.h"

namespace korvalen::python {

namespace py = pybind11;

// An array over memory the terrain owns, kept alive by it, that Python may read only.
template <class T>
py::array lent(py::object owner, std::vector<py::ssize_t> shape, std::vector<py::ssize_t> strides,
               const T* data) {
  py::array a(py::dtype::of<T>(), std::move(shape), std::move(strides), data, owner);
  py::detail::array_proxy(a.ptr())->flags &= ~py::detail::npy_api::NPY_ARRAY_WRITEABLE_;
  return a;
}

// Rows by columns over the grid stored column after column: entry y of column x at
// (x - 1) * stride + y, row 0 left out.
template <class T>
py::array gridView(py::object owner, const T* data, std::size_t stride, int width, int height) {
  const auto s = static_cast<py::ssize_t>(sizeof(T));
  return lent<T>(std::move(owner), {height, width}, {s, static_cast<py::ssize_t>(stride) * s},
                 data + 1);
}

// A map's pixels, rows of RGBX, over the picture's own memory.
py::array mapView(py::object owner, const MapPicture& map);

// A 2D array of integers as rows of 64-bit heights, copied once; its kind and size are
// checked first, in Polish.
py::array_t<std::int64_t, py::array::c_style | py::array::forcecast> heightRows(py::array heights);

// Cells given row by row, owned by the array made of them.
py::array_t<std::uint32_t> rowsArray(std::vector<std::uint32_t>&& cells, int rows, int columns);

}  // namespace korvalen::python
