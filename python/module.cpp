/*
 * Exposes a terrain and the batch run to Python as the module `korvalen`. Arguments become C++
 * values while the GIL is held; operations such as rain then go through `working`, which lets the
 * GIL go and claims the terrain, and their results become Python objects once the GIL is back. The
 * factories have no terrain to claim yet and just release the GIL. The array properties keep the
 * GIL, claim the terrain while they look up its memory, and lend views of it. Params stores no
 * values itself: it reads and writes the terrain's own parameters.
 */
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <QGuiApplication>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/command_line.h"
#include "batch/param_options.h"
#include "python/arrays.h"
#include "python/terrain.h"

namespace py = pybind11;
using korvalen::python::RainReport;
using korvalen::python::Terrain;
using namespace korvalen::python;

namespace {

// Creates Python objects, so it must run with the GIL held: callers apply it to what `working`
// returns, not inside the work.
py::dict report(const RainReport& r) {
  py::dict d;
  d["basins"] = r.basins;
  d["steps"] = r.steps;
  return d;
}

// Runs `work` on the terrain with the GIL let go, so that other Python threads go on, and
// the terrain held, so that another thread that comes meanwhile is refused.
template <class Work>
auto working(const Terrain& t, Work work) {
  // The order of these two locals matters. On the way out the claim on the terrain ends first and
  // the GIL comes back last, also when Use throws BusyError, so the exception is translated with
  // the GIL held. `work` runs without the GIL and must not touch Python objects; its result is
  // moved out as a plain C++ value.
  py::gil_scoped_release free;
  const Terrain::Use use(t);
  return work();
}

// Parses the options as the command line would and runs them in this process. A failure is told by
// the status and message in the dict; the work itself happens in an inner block, so that the GIL
// is back before the dict is made.
py::dict runBatch(const std::vector<std::string>& arguments) {
  int status = 0;
  std::string text;
  {
    py::gil_scoped_release free;
    // The parser expects a program name first, as in main's argv: the list ["--seed", "5"] becomes
    // three arguments.
    std::vector<std::string> args{"korvalen-batch"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    // These pointers look into the strings of `args`, so `args` must be complete before the loop
    // and must outlive the parse; adding a string later could move them.
    std::vector<const char*> argv;
    for (const std::string& a : args)
      argv.push_back(a.c_str());
    const korvalen::batch::CommandLine command =
        korvalen::batch::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    // Without options there is nothing to run: parsing has already settled the status, and what it
    // would have printed to either stream becomes the message.
    if (!command.options) {
      status = command.status;
      text = command.out + command.err;
    } else if (!command.options->outputs.view3d.empty() && QGuiApplication::instance() == nullptr) {
      // The 3D picture is drawn with OpenGL through Qt's window system, which a Python
      // process has not started.
      status = 1;
      text =
          "korvalen-batch: --view-3d: w Pythonie nie ma okna dla OpenGL; obraz 3D rysuje "
          "polecenie korvalen-batch.\n";
    } else {
      const korvalen::batch::Outcome outcome =
          korvalen::batch::RunBatch(*command.options, nullptr, nullptr);
      status = outcome.status;
      text = outcome.message;
    }
  }
  py::dict d;
  d["status"] = status;
  d["message"] = text;
  return d;
}

}  // namespace

PYBIND11_MODULE(korvalen, m) {
  m.doc() = "Korvalen: rivers forming on a terrain, over the program's own core.";
  // Each type derives from Python's own kind of exception, so `except ValueError` or `except
  // OSError` catches it too. Unregistered, the three would reach Python as plain RuntimeError,
  // since they derive from std::runtime_error.
  py::register_exception<korvalen::python::ValueError>(m, "KorvalenValueError", PyExc_ValueError);
  py::register_exception<korvalen::python::FileError>(m, "KorvalenFileError", PyExc_OSError);
  py::register_exception<korvalen::python::BusyError>(m, "KorvalenBusyError", PyExc_RuntimeError);

  // t.params["erosion"] = 20: the parameters as a mapping by the batch's option names.
  struct Params {
    // Not owned: a write through the mapping changes the terrain itself, and two Params of one
    // terrain see the same values.
    Terrain* terrain;
  };
  py::class_<Params>(m, "Params")
      .def("__getitem__",
           [](const Params& p, const std::string& name) {
             // An unknown name raises KorvalenValueError from Terrain::param, not the KeyError a
             // dict would give.
             return working(*p.terrain, [&] { return p.terrain->param(name); });
           })
      .def("__setitem__",
           [](Params& p, const std::string& name, long long value) {
             // The value stays a long long up to setParam's range check, so a number too big for
             // an int is refused there instead of being cut to a wrong one.
             working(*p.terrain, [&] { p.terrain->setParam(name, value); });
           })
      .def("__contains__",
           [](const Params&, const std::string& name) {
             // Asks the option table alone, so it needs no claim on the terrain.
             return korvalen::batch::ParamOfOption(name).has_value();
           })
      .def("__iter__",
           [](const Params&) { return py::iter(py::cast(korvalen::batch::ParamOptionNames())); })
      .def("__len__", [](const Params&) { return korvalen::batch::ParamOptionNames().size(); })
      .def("keys", [](const Params&) { return korvalen::batch::ParamOptionNames(); })
      .def("items",
           [](const Params& p) {
             std::vector<std::pair<std::string, int>> items;
             for (const std::string& name : korvalen::batch::ParamOptionNames())
               items.emplace_back(name, p.terrain->param(name));
             return items;
           })
      .def("__repr__", [](const Params& p) {
        std::string text;
        // An empty text marks the first name, which gets the opening brace, and later names get a
        // comma, giving the shape {'a': 1, 'b': 2}.
        for (const std::string& name : korvalen::batch::ParamOptionNames())
          text +=
              (text.empty() ? "{'" : ", '") + name + "': " + std::to_string(p.terrain->param(name));
        return text + "}";
      });

  // Operations that work on the terrain release the GIL: terrains rain at once on threads.
  using Release = py::call_guard<py::gil_scoped_release>;
  // No constructor is bound, so Python gets terrains from the static factories; their unique_ptr
  // hands ownership to the Python object.
  py::class_<Terrain>(m, "Terrain")
      .def_static(
          "generate",
          [](const std::string& kind, int width, int height, std::optional<int> inclination,
             std::optional<int> level, long long seed) {
            // Checked as a long long before it is narrowed: -1 is refused rather than wrapped to
            // 4294967295.
            const std::uint32_t s = CheckSeed(seed);
            py::gil_scoped_release free;
            return Terrain::generate(kind, width, height, inclination, level, s);
          },
          py::arg("kind"), py::arg("width"), py::arg("height"), py::arg("inclination") = py::none(),
          py::arg("level") = py::none(), py::arg("seed") = 0,
          "A terrain of the generator `kind` (linear, parabolic, trigonometric, fractal), its "
          "draws seeded with `seed` as korvalen-batch --seed.")
      .def_static("open", &Terrain::open, py::arg("path"), Release(), "A river file.")
      .def_static("import_picture", &Terrain::importPicture, py::arg("path"),
                  py::arg("max_height") = py::none(), Release(),
                  "A picture's brightness as heights, as korvalen-batch --import.")
      .def_static("import_heights", &Terrain::importHeights, py::arg("path"),
                  py::arg("scale") = 1.0, Release(),
                  "An elevation raster through GDAL, as korvalen-batch --import-heights.")
      .def_static(
          "from_array",
          [](py::array heights, std::int64_t waterLevel, std::optional<std::int64_t> maxHeight) {
            // `rows` holds the converted copy that `data` points into, so it must live until the
            // terrain is built. Being declared before `free`, it is also destroyed after it, when
            // the GIL needed to drop a Python reference is held again.
            const auto rows = heightRows(std::move(heights));
            const auto* data = rows.data();
            const int r = static_cast<int>(rows.shape(0)), c = static_cast<int>(rows.shape(1));
            py::gil_scoped_release free;
            return Terrain::fromHeights(data, r, c, waterLevel, maxHeight);
          },
          py::arg("heights"), py::arg("water_level") = 0, py::arg("max_height") = py::none(),
          "A terrain of the heights[row, column] of any 2D integer array.")
      .def(
          "set_heights",
          [](Terrain& t, py::array heights) {
            // The conversion needs the GIL and may refuse the array, so it comes before the
            // terrain is claimed; the work then sees a bare pointer and two sizes.
            const auto rows = heightRows(std::move(heights));
            const auto* data = rows.data();
            const int r = static_cast<int>(rows.shape(0)), c = static_cast<int>(rows.shape(1));
            working(t, [&] { t.setHeights(data, r, c); });
          },
          py::arg("heights"),
          "Writes the heights (an array of the terrain's shape) and paints the maps again: the "
          "arrays lent are read-only, so that the maps always show the heights.")
      .def(
          "fill_depressions",
          [](Terrain& t, const std::string& shape) {
            return working(t, [&] { return t.fillDepressions(shape); });
          },
          py::arg("shape") = "flat", "As korvalen-batch --fill-depressions; the cells raised.")
      .def(
          "flow_accumulation",
          [](Terrain& t) {
            // The cells are computed without the GIL; the array that takes them over is made after
            // `working` has returned.
            return rowsArray(working(t, [&] { return t.flowAccumulation(); }), t.height(),
                             t.width());
          },
          "Each cell's drained area in cells, by steepest descent as the flow map has it.")
      .def(
          "network_statistics",
          [](Terrain& t, std::uint32_t threshold, bool filled) {
            // The work yields JSON text, free of Python objects; Python's own json module parses
            // it once the GIL is back, so the caller gets a dict with the content --stats would
            // write.
            const std::string json =
                working(t, [&] { return t.networkStatistics(threshold, filled); });
            return py::module_::import("json").attr("loads")(json);
          },
          py::arg("channel_threshold") = 50, py::arg("filled") = false,
          "The river network's statistics as korvalen-batch --stats writes them.")
      .def(
          "export_map",
          [](Terrain& t, const std::string& path, const std::string& which) {
            working(t, [&] { t.exportMap(path, which); });
          },
          py::arg("path"), py::arg("which") = "water")
      .def(
          "export_heights",
          [](Terrain& t, const std::string& path) { working(t, [&] { t.exportHeights(path); }); },
          py::arg("path"))
      .def_property_readonly("width", &Terrain::width)
      .def_property_readonly("height", &Terrain::height)
      .def_property_readonly(
          "params", [](Terrain& t) { return Params{&t}; }, py::keep_alive<0, 1>(),
          "The simulation's parameters by the batch's option names: t.params['erosion'] = 20.")
      .def_property_readonly_static("param_names",
                                    [](py::object) { return korvalen::batch::ParamOptionNames(); })
      .def(
          "seed",
          [](Terrain& t, long long s) {
            // Comes before the claim, so a bad seed raises ValueError even while another thread
            // has the terrain.
            const std::uint32_t seed = CheckSeed(s);
            working(t, [&] { t.seed(seed); });
          },
          py::arg("seed"))
      .def(
          "rain",
          [](Terrain& t, long long n) { return report(working(t, [&] { return t.rain(n); })); },
          py::arg("count") = 1, "Rains at `count` random cells; the basins founded and steps.")
      .def(
          "rain_at",
          [](Terrain& t, int x, int y) {
            return report(working(t, [&] { return t.rainAt(x, y); }));
          },
          py::arg("x"), py::arg("y"), "Rains at column x, row y, both from 1.")
      .def(
          "save", [](Terrain& t, const std::string& path) { working(t, [&] { t.save(path); }); },
          py::arg("path"))
      .def_property_readonly("heights",
                             [](py::object self) {
                               Terrain& t = self.cast<Terrain&>();
                               // Refuses the lookup while another thread works on the terrain.
                               // Taking the claim with the GIL held cannot deadlock, because Use
                               // throws instead of waiting. The claim ends with the getter, not
                               // with the array.
                               const Terrain::Use use(t);
                               const auto& h = t.simulation().terrain.Heights;
                               // `self` becomes the array's base and keeps the terrain alive as
                               // long as the array. With a stride of 102, heights[0, 0] is entry 1
                               // of the grid, heights[1, 0] entry 2 and heights[0, 1] entry 103.
                               return gridView(self, h.data(), h.stride(), t.width(), t.height());
                             })
      .def_property_readonly("marks",
                             [](py::object self) {
                               Terrain& t = self.cast<Terrain&>();
                               const Terrain::Use use(t);
                               const auto& f = t.simulation().terrain.RiverFlags;
                               return gridView(self, f.data(), f.stride(), t.width(), t.height());
                             })
      .def_property_readonly("depth_map",
                             [](py::object self) {
                               Terrain& t = self.cast<Terrain&>();
                               const Terrain::Use use(t);
                               return mapView(self, t.simulation().imHeight);
                             })
      .def_property_readonly("water_map",
                             [](py::object self) {
                               Terrain& t = self.cast<Terrain&>();
                               const Terrain::Use use(t);
                               return mapView(self, t.simulation().imWater);
                             })
      .def_property_readonly("basins", [](const Terrain& t) {
        const Terrain::Use use(t);
        const std::vector<double>& p = t.host().points();
        // Given no owner, the array copies the points. A view would not do: the vector may move
        // its memory when later rains append to it.
        return py::array_t<double>(static_cast<py::ssize_t>(p.size()), p.data());
      });
  m.def("run_batch", &runBatch, py::arg("arguments"),
        "korvalen-batch's options as a list; its exit status and message.");
}
