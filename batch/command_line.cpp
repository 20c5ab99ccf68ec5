/*
 * Turns the command line into Options, or into a text and an exit status when there is nothing to
 * run. CLI11 splits the arguments and writes the help, while the values are parsed and judged
 * here, so that refusals come in Polish. Reader::read parses, then calls checkShape, values and
 * checkOutputs in that order, the later steps leaning on what the earlier ones established. A
 * refusal met on the way is thrown as a Refusal, which read catches and turns into the result, so
 * only the first one found is told.
 */
#include "batch/command_line.h"

#include <CLI/CLI.hpp>
#include <QFile>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "batch/film_grid.h"
#include "batch/option_table.h"
#include "batch/outputs.h"
#include "core/random_source.h"
#include "files/file_errors.h"
#include "files/film_writer.h"
#include "files/height_raster.h"

namespace korvalen::batch {

namespace {

// Stops the reading: the status and the whole message.
struct Refusal {
  int status;
  std::string message;
};

// For a call that is put together wrongly: the usage hint follows the message. A bad value goes to
// badInput instead, with another exit status and no hint.
[[noreturn]] void usage(const std::string& message) {
  throw Refusal{kExitBadUsage, "korvalen-batch: " + message + "\n" + std::string(kUsageHint)};
}

[[noreturn]] void badInput(const std::string& option, const std::string& message) {
  throw Refusal{kExitBadInput, "korvalen-batch: " + option + ": " + message + "\n"};
}

// A value as the user gave it, its control characters escaped and a long one cut short
// (at a whole character).
std::string quoted(const std::string& text) {
  constexpr qsizetype kShown = 60;
  return "„" + PrintableText(QString::fromStdString(text), kShown).toStdString() + "”";
}

// File names are read as UTF-8, as the files layer takes them: one that is not would
// reach another file.
void checkFileName(const std::string& option, const std::string& name) {
  if (name.empty()) badInput(option, "pusta nazwa pliku.");
  const QByteArray bytes = QByteArray::fromStdString(name);
  // Bytes that cannot be decoded turn into replacement characters, so encoding the name again
  // gives other bytes than the user's.
  if (QFile::encodeName(QFile::decodeName(bytes)) != bytes)
    badInput(option,
             "nazwa pliku nie jest zapisana w UTF-8, więc nie wiadomo, o który plik chodzi.");
}

// The integer that `text` is and nothing else, within minimum..maximum.
long long integerOf(const std::string& option, const std::string& text, long long minimum,
                    long long maximum) {
  long long value = 0;
  const char* end = text.data() + text.size();
  // from_chars skips no spaces and takes no plus sign, so " 5" and "+5" are refused; "5x" is
  // refused because reading stops before the end.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // A number too long for long long still has all its digits consumed, so it is told as out of the
  // interval below and not as something that is no integer.
  const bool tooLarge = error == std::errc::result_out_of_range;
  if (text.empty() || stop != end || (error != std::errc() && !tooLarge))
    badInput(option, quoted(text) + " nie jest liczbą całkowitą.");
  if (tooLarge || value < minimum || value > maximum)
    badInput(option, text + " nie mieści się w przedziale " + RangeText(minimum, maximum) + ".");
  return value;
}

// One reading of one command line. checkShape has to pass before values runs, since values takes
// the first result of an option and relies on there being no second one, the rains excepted.
class Reader {
 public:
  Reader() : o_(AddOptions(app_)) { app_.allow_extras(); }  // refused in checkShape, in Polish
  CommandLine read(int argc, const char* const* argv);

 private:
  void checkShape() const;
  bool givenAfterEquals(const CLI::Option* option, const std::string& text) const;
  TerrainSource source() const;
  Options values() const;
  void readRains(Options& options) const;
  void readView(Options& options) const;
  void readMovie(Options& options) const;
  std::string output(CLI::Option* option) const;
  void checkOutputs(const Options& options) const;
  std::string nameIn(const std::string& message) const;

  // Declared before o_, because members are initialised in this order and AddOptions needs a
  // finished app_.
  CLI::App app_{"", "korvalen-batch"};
  // The arguments as they came, without the program's name. They still show whether a value was
  // joined to its option by "=", which givenAfterEquals has to know.
  std::vector<std::string> args_;
  OptionSet o_;
};

CommandLine Reader::read(int argc, const char* const* argv) {
  // With argc 0 the range is empty instead of starting past its end.
  args_.assign(argv + std::min(argc, 1), argv + argc);
  // Two levels, because usage() is called inside the ParseError handler: what a handler throws is
  // not caught by the handlers beside it, only by an outer try.
  try {
    try {
      app_.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
      // CallForHelp derives from ParseError, so its handler must stay first or a request for help
      // would be told as a wrong call.
      return {std::nullopt, 0, app_.help(), {}};
    } catch (const CLI::ParseError& e) {
      const std::string what = e.what();
      const std::string name = nameIn(what);
      if (name.empty()) usage("nieprawidłowe wywołanie.");
      // Of CLI11's English message only the option's name is used; the kind of mistake comes from
      // the exception's type.
      if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) == nullptr)
        usage(name + ": nieprawidłowe użycie opcji.");
      // A value given to a flag and a value left out both arrive as ArgumentMismatch, and only
      // CLI11's wording tells them apart. A library version that words it otherwise would turn
      // this into "brak wartości".
      if (what.find("flag override") != std::string::npos)
        usage(name + ": ta opcja nie przyjmuje wartości.");
      usage(name + ": brak wartości.");
    }
    // Comes before the checks, so "--version" beside an unknown option still prints the version.
    if (o_.version->count() > 0)
      return {std::nullopt, 0, "korvalen-batch " KORVALEN_VERSION "\n", {}};
    checkShape();
    Options options = values();
    // Runs last, as it compares the names that values has put into options and needs the number of
    // runs.
    checkOutputs(options);
    return {std::move(options), 0, {}, {}};
  } catch (const Refusal& refusal) {
    return {std::nullopt, refusal.status, {}, refusal.message};
  }
}

// The option named in one of CLI11's messages, which name it first.
std::string Reader::nameIn(const std::string& message) const {
  std::string found;
  std::size_t foundAt = std::string::npos;
  for (const CLI::Option* option : app_.get_options()) {
    // Some messages name an option without its dashes.
    std::vector<std::string> names;
    for (const std::string& l : option->get_lnames()) {
      names.push_back("--" + l);
      names.push_back(l);
    }
    for (const std::string& s : option->get_snames())
      names.push_back("-" + s);
    for (const std::string& name : names) {
      // The search goes on after a hit that is only part of a longer word, since the same name may
      // stand whole further on.
      for (std::size_t at = message.find(name); at != std::string::npos;
           at = message.find(name, at + 1)) {
        const std::size_t after = at + name.size();
        // Whole words only: in "--movie-grid: ..." the name "--movie" is followed by "-" and does
        // not count, nor does a bare "movie", which has "-" before it.
        const bool whole = (at == 0 || message[at - 1] == ' ') &&
                           (after == message.size() || message[after] == ':' ||
                            message[after] == ' ' || message[after] == ',');
        // The earliest name in the message wins, whatever the order of the options, because later
        // words may name others or be the user's own text.
        if (whole && at < foundAt) {
          found = option->get_name();
          foundAt = at;
        }
      }
    }
  }
  // Empty when no option is recognised; read then falls back to its general message.
  return found;
}

// What the options are, as opposed to what their values are.
void Reader::checkShape() const {
  // CLI11 takes whatever follows an option as its value, even another option; what
  // stands after that one is then left over, so this is told first.
  for (const CLI::Option* option : app_.get_options()) {
    if (option->get_option_text().empty()) continue;
    for (const std::string& text : option->results()) {
      // A minus and a non-digit look like another option. In "--save --log a.txt" the value of
      // --save would be "--log"; "-5" passes as a number and a lone "-" as a value. The cast is
      // needed because isdigit is undefined for a negative char, as bytes of UTF-8 can be.
      if (text.size() >= 2 && text[0] == '-' &&
          !std::isdigit(static_cast<unsigned char>(text[1])) && !givenAfterEquals(option, text))
        usage(option->get_name() + ": brak wartości (po opcji stoi " + quoted(text) + ").");
    }
  }
  const std::vector<std::string> extras = app_.remaining();
  if (!extras.empty()) {
    const std::string& first = extras.front();
    usage(first.starts_with("-") ? "nieznana opcja " + quoted(first) + "."
                                 : "nieoczekiwany argument " + quoted(first) + ".");
  }
  for (const CLI::Option* option : app_.get_options()) {
    // Elsewhere only the first result is read, so a repeated option would lose its second value
    // without a word. The two rain options may repeat, each occurrence being a step of its own.
    if (option->count() > 1 && option != o_.rain && option != o_.rainAt)
      usage(option->get_name() + ": opcję podano więcej niż raz.");
  }

  std::vector<std::string> sources;
  // The names are gathered in this fixed order, not in that of the command line, and --generate
  // counts as a source like the rest.
  for (const CLI::Option* option : {o_.open, o_.picture, o_.raster, o_.generate})
    if (option->count() > 0) sources.push_back(option->get_name());
  if (sources.size() > 1)
    usage("opcje " + sources[0] + " i " + sources[1] + " wykluczają się: teren ma jedno źródło.");

  const TerrainSource from = source();
  const auto param = [&](Param p) { return o_.param(p); };
  // sources[0] exists whenever the message is formed: a source other than Generate means that one
  // of the other three options was given.
  for (const Param p : {Param::edWidth, Param::edHeight, Param::edInclination}) {
    if (param(p)->count() > 0 && from != TerrainSource::Generate)
      usage(param(p)->get_name() + ": działa tylko z --generate, nie z " + sources[0] + ".");
  }
  if (param(Param::edImportHeight)->count() > 0 && from != TerrainSource::Import)
    usage("--max-height: działa tylko z --import.");
  if (param(Param::edLevel)->count() > 0 && from == TerrainSource::Open)
    usage("--level: nie działa z --open, poziom wody jest zapisany w pliku.");
  if (param(Param::edLevel)->count() > 0 && from == TerrainSource::ImportHeights)
    usage("--level: nie działa z --import-heights, poziomem morza jest 0 rastra.");
  if (o_.heightScale->count() > 0 && from != TerrainSource::ImportHeights)
    usage("--height-scale: działa tylko z --import-heights.");
}

// "--save=-plik.txt" leaves no doubt that the value is one.
bool Reader::givenAfterEquals(const CLI::Option* option, const std::string& text) const {
  // Whole arguments are compared: the value "-a.txt" of --save is accepted if "--save=-a.txt"
  // stands among args_. Only long names are tried.
  for (const std::string& name : option->get_lnames()) {
    if (std::find(args_.begin(), args_.end(), "--" + name + "=" + text) != args_.end()) return true;
  }
  return false;
}

// After checkShape at most one source is given, so the order of the tests decides nothing. With
// none at all the terrain is generated.
TerrainSource Reader::source() const {
  if (o_.open->count() > 0) return TerrainSource::Open;
  if (o_.picture->count() > 0) return TerrainSource::Import;
  if (o_.raster->count() > 0) return TerrainSource::ImportHeights;
  return TerrainSource::Generate;
}

Options Reader::values() const {
  Options options;
  options.source = source();
  for (CLI::Option* option : {o_.open, o_.picture, o_.raster}) {
    if (option->count() == 0) continue;
    options.input = option->results().front();
    checkFileName(option->get_name(), options.input);
  }
  if (o_.generate->count() > 0) {
    const std::string& name = o_.generate->results().front();
    if (name == "linear") {
      options.generator = Generator::Linear;
    } else if (name == "parabolic") {
      options.generator = Generator::Parabolic;
    } else if (name == "trigonometric") {
      options.generator = Generator::Trigonometric;
    } else if (name == "fractal") {
      options.generator = Generator::Fractal;
    } else {
      badInput("--generate", quoted(name) +
                                 " nie jest jednym z rodzajów: linear, parabolic, trigonometric, "
                                 "fractal.");
    }
  }
  // Parameters without an option of their own are passed over, and those not given keep the value
  // Options starts with. A value outside the range is refused here, while BatchHost::write would
  // quietly bring it inside.
  for (const ParamRange& r : kParamTable) {
    const CLI::Option* option = o_.param(r.param);
    if (option == nullptr || option->count() == 0) continue;
    options.param(r.param) = static_cast<int>(
        integerOf(option->get_name(), option->results().front(), r.minimum, r.maximum));
  }
  if (o_.breakFlag->count() > 0) options.param(Param::edBreak) = 1;
  if (o_.fill->count() > 0) {
    const std::vector<std::string>& given = o_.fill->results();
    // The shape may be left out: no value and an empty one both mean flat.
    const std::string shape = given.empty() ? std::string() : given.front();
    if (shape.empty() || shape == "flat") {
      options.fill = FillShape::Flat;
    } else if (shape == "slope") {
      options.fill = FillShape::Slope;
    } else {
      badInput("--fill-depressions", quoted(shape) + " nie jest jednym z rodzajów: flat, slope.");
    }
  }
  readRains(options);
  if (o_.seed->count() > 0)
    options.seed =
        static_cast<std::uint32_t>(integerOf("--seed", o_.seed->results().front(), 0, kMaxSeed));
  if (o_.runs->count() > 0)
    options.runs = static_cast<int>(integerOf("--runs", o_.runs->results().front(), 1, kMaxRuns));
  if (o_.jobs->count() > 0)
    options.jobs = static_cast<int>(integerOf("--jobs", o_.jobs->results().front(), 1, kMaxJobs));
  // Run n draws with seed + n - 1, so the last seed is seed + runs - 1: seed 10 with 3 runs uses
  // 10, 11 and 12. The sum is taken in 64 bits, where it cannot wrap round and slip under the
  // limit.
  if (std::uint64_t{options.seed} + static_cast<std::uint64_t>(options.runs) - 1 > kMaxSeed)
    badInput("--runs", "ziarna od " + std::to_string(options.seed) + " dla " +
                           std::to_string(options.runs) + " przebiegów przekroczyłyby " +
                           std::to_string(kMaxSeed) + ".");
  options.quiet = o_.quiet->count() > 0;
  if (o_.heightScale->count() > 0) {
    const std::string& text = o_.heightScale->results().front();
    double scale = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
    // from_chars reads a point whatever the locale, and also takes "nan" and "inf". The negated
    // comparison refuses the first, as nothing compares true with NaN, and isfinite the second.
    if (text.empty() || error != std::errc() || stop != text.data() + text.size() || !(scale > 0) ||
        !std::isfinite(scale))
      badInput("--height-scale", quoted(text) + " nie jest liczbą większą od 0 (np. 10 lub 0.5).");
    options.heightScale = scale;
  }
  // Filled by position, so this order must match that of the fields. All are strings, and two
  // names swapped would compile and send one output to the other's file.
  options.outputs = {output(o_.save), output(o_.depthMap), output(o_.waterMap), output(o_.basins),
                     output(o_.log),  output(o_.heights),  output(o_.stats),    output(o_.flowMap),
                     output(o_.flow), output(o_.view3d),   output(o_.movie),    output(o_.frames)};
  // readView and readMovie look at the names in options.outputs, so they must follow the
  // assignment above.
  readView(options);
  readMovie(options);
  if (const std::string name = output(o_.flow);
      !name.empty() && !FlowRasterFormatKnown(QString::fromStdString(name)))
    badInput("--flow", "nazwa " + quoted(name) + " nie kończy się na .tif ani .tiff.");
  options.statsSummary = output(o_.statsSummary);
  // Known only now: readMovie has just set movieGrid, and runs was read before.
  if (!options.movieGrid.empty()) {
    if (options.runs > FilmGrid::kMaxRuns)
      badInput("--movie-grid", "mozaika mieści najwyżej " + std::to_string(FilmGrid::kMaxRuns) +
                                   " przebiegów, a --runs podaje " + std::to_string(options.runs) +
                                   ".");
  }
  if (o_.channelThreshold->count() > 0)
    options.network.channelThreshold = static_cast<std::uint32_t>(
        integerOf("--channel-threshold", o_.channelThreshold->results().front(), 1,
                  std::int64_t{kMaxTerrainSide} * kMaxTerrainSide));
  options.network.fillDepressions = o_.statsFilled->count() > 0;
  // Reads "OD,DO" into the two bounds, leaving both untouched when the option is absent. An upper
  // bound of 0 is exempt from the order check: "10,0" and "10,10" pass, "10,5" does not.
  const auto range = [&](CLI::Option* option, std::uint64_t& low, std::uint64_t& high) {
    if (option->count() == 0) return;
    const std::string& text = option->results().front();
    // Split at the first comma; in "1,2,3" the second half is "2,3", which integerOf refuses.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
      badInput(option->get_name(), quoted(text) + " nie ma postaci OD,DO (np. 10,1000).");
    const long long most = std::int64_t{kMaxTerrainSide} * kMaxTerrainSide;
    low = static_cast<std::uint64_t>(integerOf(option->get_name(), text.substr(0, comma), 1, most));
    high =
        static_cast<std::uint64_t>(integerOf(option->get_name(), text.substr(comma + 1), 0, most));
    if (high != 0 && high < low)
      badInput(option->get_name(), quoted(text) + ": DO jest mniejsze niż OD.");
  };
  range(o_.hackRange, options.network.hackMinArea, options.network.hackMaxArea);
  range(o_.exceedanceRange, options.network.exceedanceMinArea, options.network.exceedanceMaxArea);
  if (const std::string name = output(o_.heights);
      !name.empty() && !HeightsFormatKnown(QString::fromStdString(name)))
    badInput("--export-heights",
             "nazwa " + quoted(name) + " nie kończy się na .tif, .tiff, .asc ani .png.");
  for (CLI::Option* option : {o_.depthMap, o_.waterMap, o_.flowMap}) {
    const std::string name = output(option);
    if (!name.empty() && MapFormat(name) == nullptr)
      badInput(option->get_name(),
               "nazwa " + quoted(name) + " nie kończy się na .bmp, .png, .jpg, .tif ani .webp.");
  }
  return options;
}

// The films' names, their frames' spacing, rate, map and size.
void Reader::readMovie(Options& options) const {
  options.movieGrid = output(o_.movieGrid);
  // These point into options, so both names must already be there: the first comes from values,
  // the second from the line above.
  const std::pair<const char*, const std::string*> films[] = {{"--movie", &options.outputs.movie},
                                                              {"--movie-grid", &options.movieGrid}};
  for (const auto& [option, name] : films)
    if (!name->empty() && !FilmFormatFor(QString::fromStdString(*name)))
      badInput(option, "nazwa " + quoted(*name) + " nie kończy się na .mp4, .webm ani .gif.");
  MovieSettings& movie = options.movie;
  if (o_.frameEvery->count() > 0)
    movie.frameEvery = static_cast<int>(
        integerOf("--frame-every", o_.frameEvery->results().front(), 1, 1'000'000));
  if (o_.frameSteps->count() > 0)
    movie.frameSteps = static_cast<std::uint64_t>(
        integerOf("--frame-steps", o_.frameSteps->results().front(), 1, 1'000'000'000));
  if (o_.fps->count() > 0)
    movie.fps = static_cast<int>(integerOf("--fps", o_.fps->results().front(), 1, 60));
  if (o_.movieMap->count() > 0) {
    const std::string& map = o_.movieMap->results().front();
    if (map == "depth")
      movie.map = MovieMap::Depth;
    else if (map == "water")
      movie.map = MovieMap::Water;
    else if (map == "flow")
      movie.map = MovieMap::Flow;
    else
      badInput("--movie-map", quoted(map) + " nie jest jedną z map: depth, water, flow.");
  }
  if (o_.movieSize->count() > 0) {
    const std::string& text = o_.movieSize->results().front();
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
      badInput("--movie-size", quoted(text) + " nie ma postaci SZER,WYS (np. 1280,720).");
    // Braces evaluate from left to right, so when both numbers are wrong the width is the one
    // told.
    movie.size =
        std::pair{static_cast<int>(integerOf("--movie-size", text.substr(0, comma), 2, 4000)),
                  static_cast<int>(integerOf("--movie-size", text.substr(comma + 1), 2, 4000))};
  }
}

// The 3D picture's name, size, angles and exaggeration.
void Reader::readView(Options& options) const {
  if (const std::string& name = options.outputs.view3d; !name.empty()) {
    const char* format = MapFormat(name);
    // Narrower than for the maps, which may also be .bmp, .tif or .webp.
    if (format == nullptr || (qstrcmp(format, "png") != 0 && qstrcmp(format, "jpeg") != 0))
      badInput("--view-3d", "nazwa " + quoted(name) + " nie kończy się na .png, .jpg ani .jpeg.");
  }
  ViewPicture& view = options.view;
  if (o_.viewSize->count() > 0) {
    const std::string& text = o_.viewSize->results().front();
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
      badInput("--view-size", quoted(text) + " nie ma postaci SZER,WYS (np. 1200,800).");
    view.size = QSize(static_cast<int>(integerOf("--view-size", text.substr(0, comma), 16, 8192)),
                      static_cast<int>(integerOf("--view-size", text.substr(comma + 1), 16, 8192)));
  }
  // 360 is refused, not folded to 0.
  if (o_.viewAzimuth->count() > 0)
    view.azimuth =
        static_cast<float>(integerOf("--view-azimuth", o_.viewAzimuth->results().front(), 0, 359));
  if (o_.viewElevation->count() > 0)
    view.elevation = static_cast<float>(
        integerOf("--view-elevation", o_.viewElevation->results().front(), 2, 89));
  if (o_.exaggeration->count() > 0) {
    const std::string& text = o_.exaggeration->results().front();
    double times = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), times);
    // Written as a negated "inside the range" so that NaN, for which both comparisons are false,
    // is refused too; "3x" fails because reading stops before the end.
    if (text.empty() || error != std::errc() || stop != text.data() + text.size() ||
        !(times >= 0.1 && times <= 50))
      badInput("--exaggeration", quoted(text) + " nie jest liczbą od 0.1 do 50 (np. 0.3 lub 2).");
    view.look.exaggeration = static_cast<float>(times);
  }
}

// The rains in the order of the command line, whichever option gave them.
void Reader::readRains(Options& options) const {
  // parse_order lists an option once for each time it was given, while results() holds that
  // option's values alone, so each counter pairs the nth occurrence with the nth value. "--rain 5
  // --rain-at 3,4 --rain 2" gives 5 rains, one at the cell, then 2, from results 0, 0 and 1.
  std::size_t rains = 0;
  std::size_t cells = 0;
  for (const CLI::Option* option : app_.parse_order()) {
    RainStep step;
    if (option == o_.rain) {
      // 0 is allowed and makes a step that lets no rain fall.
      step.count = static_cast<int>(
          integerOf("--rain", o_.rain->results()[rains++], 0, std::numeric_limits<int>::max()));
    } else if (option == o_.rainAt) {
      const std::string& text = o_.rainAt->results()[cells++];
      const std::size_t comma = text.find(',');
      const std::string_view view = text;
      const auto coordinate = [&](std::string_view digits, int& to) {
        const auto [stop, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), to);
        // Bad form and a number too large for int are told apart. Whether the cell lies in the
        // terrain cannot be known yet, so even a negative number passes; Batch::run calls
        // checkCells once the terrain is made, before the first rain.
        if (digits.empty() || stop != digits.data() + digits.size() ||
            (error != std::errc() && error != std::errc::result_out_of_range))
          badInput("--rain-at", quoted(text) + " nie ma postaci X,Y (numer kolumny i wiersza).");
        if (error == std::errc::result_out_of_range)
          badInput("--rain-at", quoted(text) + ": komórka leży poza każdym terenem.");
      };
      step.atCell = true;
      // Must precede the substr calls: npos + 1 is 0, and the whole text would be read as the row.
      if (comma == std::string::npos)
        badInput("--rain-at", quoted(text) + " nie ma postaci X,Y (numer kolumny i wiersza).");
      coordinate(view.substr(0, comma), step.x);
      coordinate(view.substr(comma + 1), step.y);
    } else {
      continue;
    }
    options.rains.push_back(step);
  }
}

// An empty result means that the output was not asked for, and later code tests for just that. It
// cannot be confused with a name given empty, which checkFileName refuses.
std::string Reader::output(CLI::Option* option) const {
  if (option->count() == 0) return {};
  const std::string& name = option->results().front();
  checkFileName(option->get_name(), name);
  return name;
}

void Reader::checkOutputs(const Options& options) const {
  // An output added to the options needs its entry here too, or its name escapes these checks.
  // Names are compared as typed; those that meet only once {run} is replaced are found by
  // Batch::checkFiles.
  const std::pair<const CLI::Option*, const std::string*> outputs[] = {
      {o_.save, &options.outputs.save},         {o_.depthMap, &options.outputs.depthMap},
      {o_.waterMap, &options.outputs.waterMap}, {o_.basins, &options.outputs.basins},
      {o_.log, &options.outputs.log},           {o_.heights, &options.outputs.heights},
      {o_.stats, &options.outputs.stats},       {o_.statsSummary, &options.statsSummary},
      {o_.flowMap, &options.outputs.flowMap},   {o_.flow, &options.outputs.flow},
      {o_.view3d, &options.outputs.view3d},     {o_.movie, &options.outputs.movie},
      {o_.frames, &options.outputs.frames},     {o_.movieGrid, &options.movieGrid},
  };
  for (std::size_t i = 0; i < std::size(outputs); ++i) {
    const auto& [option, name] = outputs[i];
    if (name->empty()) continue;
    // The summary and the mosaic are one file for all the runs.
    if (name == &options.statsSummary || name == &options.movieGrid) {
      // The mark is refused even for a single run, while the other outputs may carry it then
      // without needing it.
      if (name->find(kRunMark) != std::string::npos)
        usage(option->get_name() + ": jeden plik dla wszystkich przebiegów, bez {run}.");
    } else if (options.runs > 1 && name->find(kRunMark) == std::string::npos)
      usage(option->get_name() + ": przy --runs " + std::to_string(options.runs) +
            " nazwa musi zawierać {run}, aby każdy przebieg miał swój plik.");
    // Looking only at earlier entries compares each pair once. Outputs that were not asked for
    // cannot match, since the name in hand is not empty.
    for (std::size_t j = 0; j < i; ++j) {
      if (*outputs[j].second == *name)
        usage(outputs[j].first->get_name() + " i " + option->get_name() + ": ten sam plik " +
              quoted(*name) + ".");
    }
  }
}

}  // namespace

// A new Reader for every call, because app_ and args_ keep the state of the reading they served.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
  return Reader().read(argc, argv);
}

}  // namespace korvalen::batch
