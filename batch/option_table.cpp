/*
 * Builds the batch command's options on a CLI11 app and keeps the one table that ties the
 * simulation's parameters to option names. AddOptions sets up the help, makes the options in the
 * order the help lists them and hands back handles through which a caller reads the values after
 * parsing; it neither parses nor checks a range. The three lookups at the end walk the same table,
 * so a row added to it gains an option, its help line, a name that can be looked up and a range
 * message together.
 */
#include "batch/option_table.h"

#include "batch/param_options.h"

#include "core/network/network_statistics.h"
#include "core/terrain/terrain_state.h"

#include <memory>

#include "batch/help_text.h"
#include "core/random_source.h"

namespace korvalen::batch {

namespace {

// Group headings double as keys: CLI11 puts options together when their group text is equal, so
// sharing these constants keeps a misspelt heading from splitting a group in two.
constexpr const char* kTerrain = "Teren";
constexpr const char* kSimulation = "Parametry symulacji";
constexpr const char* kRain = "Deszcz i losowanie";
constexpr const char* kOutputs = "Wyniki";
constexpr const char* kRuns = "Przebiegi";
constexpr const char* kOther = "Inne";

// Unlike the footer it has no line breaks of its own. Like the footer it is a std::string built
// during static initialisation, so AddOptions must not be called from another file's static
// initialiser.
const std::string kDescription =
    "Symuluje rzeki na terenie bez okna programu: tworzy teren, zsyła na niego deszcze i "
    "zapisuje wyniki. To samo ziarno, teren i parametry dają te same rzeki co okno z "
    "zaznaczonym „Stałe ziarno” i tyle samo kliknięć przycisku „Deszcz”.";

// Broken by hand, so that the examples keep one command to a line. The exit codes and the promise
// about old files are plain text here: a change to how the program ends or places its files must
// be repeated in it.
const std::string kFooter =
    "Deszcze (--rain, --rain-at) padają w kolejności z wiersza poleceń. Wyniki\n"
    "przebiegu są zapisywane obok starych plików i zastępują je dopiero, gdy cały\n"
    "przebieg się udał: przebieg, który się nie udał, nie zmienia żadnego pliku.\n"
    "Gdyby zawiodło samo zastąpienie (folder zmieniony w trakcie), komunikat\n"
    "wymienia pliki już zastąpione.\n"
    "\n"
    "Przykłady:\n"
    "  korvalen-batch --generate parabolic --seed 7 --rain 500 --save rzeka.txt\n"
    "  korvalen-batch --open rzeka.txt --rain-at 150,20 --water-map woda.png\n"
    "  korvalen-batch --runs 8 -j 4 --rain 200 --basins 'zlewiska-{run}.csv'\n"
    "\n"
    "Kod wyjścia: 0 – powodzenie; 1 – błędne dane (wartość poza przedziałem, plik,\n"
    "którego nie da się odczytać lub zapisać) albo przerwanie; 2 – błędne wywołanie\n"
    "(nieznana opcja, brak wartości, opcje, które się wykluczają).";

// The parameters that options set, with what the help says of each.
struct ParamOption {
  // Also the index of the option's slot in OptionSet::params, so each parameter may have at most
  // one row.
  Param param;
  // A single long name with its two dashes. It goes to CLI11 as it stands, while the lookups cut
  // off exactly two characters, so a pair such as "-w,--width" would register but no longer be
  // found by ParamOfOption.
  const char* name;
  const char* group;
  const char* what;
};

// The order of the rows is the order in the help and in ParamOptionNames, and nothing else depends
// on it. Limits and defaults are not repeated here: they come from paramRange when a text is made.
constexpr ParamOption kParamOptions[] = {
    {Param::edWidth, "--width", kTerrain, "szerokość nowego terenu"},
    {Param::edHeight, "--height", kTerrain, "wysokość (liczba wierszy) nowego terenu"},
    {Param::edInclination, "--inclination", kTerrain,
     "stromość nowego terenu w ‰: im mniejsza, tym bardziej płaski teren; dla --generate "
     "fractal różnica wysokości między najniższym a najwyższym punktem"},
    {Param::edLevel, "--level", kTerrain, "poziom wody w % skali, dla --generate i --import"},
    {Param::edImportHeight, "--max-height", kTerrain,
     "maksymalna wysokość: wysokość najjaśniejszego piksela przy --import"},
    {Param::edNeighbour, "--neighbour", kSimulation,
     "parametr sąsiedztwa w ‰: im mniejszy, tym bardziej rzeka rozchodzi się w losowe "
     "kierunki"},
    {Param::edErosion, "--erosion", kSimulation,
     "parametr erozji: im większy, tym większe rowy rzeźbi woda"},
    {Param::edAvalanche, "--avalanche", kSimulation,
     "parametr lawiny: im mniejszy, tym mniejsza różnica wysokości powoduje osunięcia "
     "terenu"},
    {Param::edSection, "--section", kSimulation,
     "parametr podziału w ‰: prawdopodobieństwo rozdwojenia rzeki"},
    {Param::edSafety, "--safety", kSimulation,
     "parametr bezpieczeństwa: ile razy rzeka może przebywać w tym samym miejscu"},
};

}  // namespace

// Writes both ends with two dots between, so 1 and 60 give "1..60". The parameters' help and
// ParamOutOfRange both use it, so a refusal quotes the interval just as the help does. The ends
// are not compared or reordered.
std::string RangeText(long long minimum, long long maximum) {
  return std::to_string(minimum) + ".." + std::to_string(maximum);
}

// The handles point at options the app owns, so the returned set is of use only while the app
// lives. Call it once for an app: CLI11 throws when a name is added a second time.
OptionSet AddOptions(CLI::App& app) {
  OptionSet o;
  // Makes an option that takes one value each time it is given. The placeholder is only shown in
  // the help; it sets no type, so "abc" after --runs passes the parser and the reader of the value
  // must refuse it.
  const auto value = [&app](const std::string& names, const char* placeholder, const char* group,
                            const std::string& description) {
    // No variable is bound and no delimiter set: the values stay in the option as text, and
    // "150,20" arrives as one value, not two. TakeAll keeps every occurrence instead of making a
    // repeat a parse error, so whoever reads an option meant to be given once must count its
    // results.
    return app.add_option(names)
        ->description(description)
        ->option_text(placeholder)
        ->group(group)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  };
  // Makes an option without a value, which is on when it was given at all.
  const auto flag = [&app](const std::string& names, const char* group,
                           const std::string& description) {
    // Without disable_flag_override CLI11 would accept "--break=false", and a test of mere
    // presence would then take it for on.
    return app.add_flag(names)
        ->description(description)
        ->group(group)
        ->disable_flag_override()
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  };

  // The app shares ownership of the formatter and calls it only when help is asked for, so setting
  // it before the options exist leaves none of them out.
  app.formatter(std::make_shared<PolishHelp>());
  app.description(kDescription);
  app.footer(kFooter);
  o.open = value("--open", "PLIK", kTerrain,
                 "teren z pliku rzeki; parametry sąsiedztwa, erozji i lawiny są wtedy z pliku, "
                 "o ile nie podano ich w wierszu poleceń");
  o.picture = value("--import", "OBRAZ", kTerrain,
                    "teren z obrazu (BMP, PNG, JPEG, GIF i inne): jasność piksela staje się "
                    "wysokością komórki");
  o.raster = value("--import-heights", "PLIK", kTerrain,
                   "teren z rastra wysokości (GeoTIFF, siatka ESRI ASCII, kafel SRTM i inne): "
                   "wartości rastra są wysokościami, jego poziom 0 – poziomem morza; raster "
                   "większy niż 4000 na boku zostaje zmniejszony przez uśrednienie bloków");
  o.heightScale = value("--height-scale", "SKALA", kTerrain,
                        "mnożnik rzeczywistych wartości rastra przed zaokrągleniem, tylko z "
                        "--import-heights (większy od 0, domyślnie 1)");
  o.generate = value("--generate", "RODZAJ", kTerrain,
                     "teren z generatora: linear (liniowy), parabolic (paraboliczny), "
                     "trigonometric (trygonometryczny, włącza --break) lub fractal (fraktalny, "
                     "z ziarna --seed); bez źródła terenu: linear z wartościami początkowymi");
  // Making these here, between --generate and --break, decides where they stand within their
  // groups in the help.
  for (const ParamOption& p : kParamOptions) {
    const ParamRange& r = paramRange(p.param);
    // The slot comes from the Param's own value and not from the row's position, so rows can be
    // moved without handing one parameter's text to another. The default shown is the range's
    // start value, read from the same place as the limits.
    o.params[static_cast<std::size_t>(p.param)] =
        value(p.name, "N", p.group,
              std::string(p.what) + " (" + RangeText(r.minimum, r.maximum) + ", domyślnie " +
                  std::to_string(r.start) + ")");
  }
  o.breakFlag = flag("--break", kSimulation,
                     "przerywaj rzekę, gdy jest pod poziomem morza; opcja bez wartości (domyślnie "
                     "wyłączone, teren trygonometryczny włącza je sam)");
  // The only option whose value may be left out, hence expected(0, 1) in place of the usual one. A
  // plain word straight after it is taken as its value.
  o.fill = value("--fill-depressions", "[RODZAJ]", kTerrain,
                 "wypełnia zagłębienia terenu przed deszczami, jak „Wypełnij zagłębienia”: "
                 "flat (domyślnie) podnosi każde zagłębienie do poziomu, na którym woda by się "
                 "z niego przelała, i zostawia je płaskie; slope („ze spadkiem”) podnosi każdą "
                 "wypełnioną komórkę o jednostkę ponad tę, przez którą spływa, tak że długie "
                 "płaskie doliny stają się rampami")
               ->expected(0, 1);
  // Each option keeps only its own values: "--rain 5 --rain-at 3,4 --rain 2" leaves 5 and 2 here
  // and "3,4" in rainAt. The order between the two, which the footer promises to follow, has to
  // come from the app's parse order.
  o.rain = value("--rain", "N", kRain,
                 "N deszczy w losowych komórkach, jak N kliknięć przycisku „Deszcz”; można "
                 "powtarzać");
  o.rainAt = value("--rain-at", "X,Y", kRain,
                   "deszcz w komórce X,Y (kolumna i wiersz, liczone od 1); można powtarzać");
  o.seed = value("--seed", "S", kRain,
                 "ziarno losowania, ustawiane zaraz po utworzeniu terenu; z niego powstaje też "
                 "teren --generate fractal (0.." +
                     std::to_string(kMaxSeed) + ", domyślnie 0)");
  o.save = value("--save", "PLIK", kOutputs, "plik rzeki z terenem po deszczach");
  o.depthMap = value("--depth-map", "PLIK", kOutputs,
                     "mapa głębokości jako obraz: .bmp, .png, .jpg, .tif lub .webp");
  o.waterMap = value("--water-map", "PLIK", kOutputs,
                     "mapa wody jako obraz: .bmp, .png, .jpg, .tif lub .webp");
  o.basins = value("--basins", "PLIK", kOutputs,
                   "wykres zlewisk jako CSV: nagłówek „rzeki,zlewiska”, potem na każdy deszcz "
                   "liczba deszczy przed nim i liczba zlewisk po nim");
  o.log = value("--log", "PLIK", kOutputs,
                "dziennik informacji, wiersz po wierszu; bez tej opcji dziennik nie powstaje, co "
                "przyspiesza symulację");
  o.heights = value("--export-heights", "PLIK", kOutputs,
                    "wysokości terenu po deszczach: .tif lub .tiff (GeoTIFF, dokładnie), .asc "
                    "(siatka ESRI ASCII, dokładnie) albo .png (16-bitowy, przeskalowany tak, że "
                    "najwyższy punkt skali to 65535)");
  o.stats = value("--stats", "PLIK", kOutputs,
                  "statystyki sieci rzecznej po deszczach jako JSON: rzędy Strahlera, "
                  "współczynniki Hortona, prawo Hacka, rozkład powierzchni zlewni, gęstość "
                  "sieci i udział komórek rzek leżących na kanałach");
  o.flowMap = value("--flow-map", "PLIK", kOutputs,
                    "mapa spływu po deszczach jako obraz (.bmp, .png, .jpg, .tif lub .webp), "
                    "taka jak na stronie „Spływ”");
  o.flow = value("--flow", "PLIK", kOutputs,
                 "spływ po deszczach (ile komórek spływa przez każdą komórkę) jako GeoTIFF "
                 "32-bitowych liczb całkowitych (.tif lub .tiff)");
  o.view3d = value("--view-3d", "OBRAZ", kOutputs,
                   "teren po deszczach w trzech wymiarach, jak na stronie „Widok 3D”, "
                   "pokryty kolorami mapy wody, cały w kadrze: .png, .jpg lub .jpeg; rysowany "
                   "przez OpenGL 3.3 bez okna (tam, gdzie nie da się go uruchomić, polecenie "
                   "kończy się błędem przed deszczami)");
  // Limits written out in a description, such as 16..8192, are plain text that enforces nothing
  // and must be kept in step by hand, unlike those built from constants such as kMaxSeed.
  o.viewSize = value("--view-size", "SZER,WYS", kOutputs,
                     "rozmiar obrazu --view-3d w pikselach (16..8192, domyślnie 1200,800)");
  o.viewAzimuth = value("--view-azimuth", "STOPNIE", kOutputs,
                        "skąd patrzy widok 3D: 0 spod dolnej krawędzi mapy, 90 spod prawej "
                        "(0..359, domyślnie 20)");
  o.viewElevation = value("--view-elevation", "STOPNIE", kOutputs,
                          "jak wysoko nad horyzontem patrzy widok 3D (2..89, domyślnie 40)");
  o.exaggeration = value("--exaggeration", "RAZY", kOutputs,
                         "przewyższenie widoku 3D: ile razy wyolbrzymia wysokości (0.1..50, "
                         "domyślnie 0.3)");
  o.movie = value("--movie", "FILM", kOutputs,
                  "film deszczy: .mp4 (H.264), .webm (VP9) lub .gif; klatka terenu przed "
                  "deszczami i po każdych --frame-every deszczach");
  o.frames = value("--frames", "FOLDER", kOutputs,
                   "klatki filmu także jako obrazy PNG klatka-00001.png, klatka-00002.png, … "
                   "w istniejącym folderze (z --movie lub bez niego)");
  o.frameEvery = value("--frame-every", "N", kOutputs,
                       "co ile deszczy klatka filmu (1..1000000, domyślnie 1)");
  o.frameSteps = value("--frame-steps", "N", kOutputs,
                       "także co tyle kroków rzeki klatka filmu, by sfilmować jedną długą "
                       "rzekę (1..1000000000; domyślnie bez)");
  o.fps = value("--fps", "N", kOutputs, "klatek filmu na sekundę (1..60, domyślnie 10)");
  o.movieMap = value("--movie-map", "MAPA", kOutputs,
                     "co filmuje --movie: depth (mapa głębokości), water (mapa wody, "
                     "domyślnie) lub flow (spływ)");
  o.movieSize = value("--movie-size", "SZER,WYS", kOutputs,
                      "rozmiar klatki filmu w pikselach (2..4000; domyślnie rozmiar terenu "
                      "zmieszczony w 1920 × 1080; boki zaokrąglane w dół do parzystych)");
  // The 16 in the text is FilmGrid::kMaxRuns written by hand. FilmGrid makes no more tiles than
  // that, and its add ignores a frame from run 17 on without an error.
  o.movieGrid = value("--movie-grid", "FILM", kOutputs,
                      "przy --runs: jeden film wszystkich przebiegów obok siebie (mozaika do 16 "
                      "przebiegów, pierwszy w lewym górnym rogu, dalej wierszami), klatki jak "
                      "w --movie; przebieg, który skończył wcześniej, stoi na ostatniej klatce");
  o.statsSummary = value("--stats-summary", "PLIK", kOutputs,
                         "przy --runs: średnia, odchylenie standardowe, minimum i maksimum "
                         "każdej statystyki sieci po wszystkich przebiegach, jako JSON");
  // The threshold counts cells, so the upper limit is the cell count of the largest square
  // terrain; no cell can drain more. The default is read from a freshly made NetworkSettings, so
  // the help follows a change there.
  o.channelThreshold =
      value("--channel-threshold", "N", kOutputs,
            "próg kanału: komórka należy do sieci rzecznej, gdy spływa przez "
            "nią co najmniej N komórek (1.." +
                std::to_string(kMaxTerrainSide * kMaxTerrainSide) + ", domyślnie " +
                std::to_string(NetworkSettings{}.channelThreshold) + ")");
  o.statsFilled = flag("--stats-filled", kOutputs,
                       "sieć rzeczna mierzona na kopii terenu z wypełnionymi zagłębieniami, jak "
                       "przy polu „z wypełnionymi zagłębieniami” na stronie „Sieć rzeczna”; "
                       "zapisany teren zostaje bez zmian");
  o.hackRange = value("--hack-range", "OD,DO", kOutputs,
                      "powierzchnie zlewni (w komórkach), w których dopasowuje się prawo Hacka; "
                      "DO równe 0: jedna dziesiąta największej (domyślnie 1,0)");
  o.exceedanceRange = value("--exceedance-range", "OD,DO", kOutputs,
                            "powierzchnie zlewni (w komórkach), w których dopasowuje się wykładnik "
                            "ich rozkładu; DO równe 0: jedna setna największej (domyślnie 10,0)");
  o.runs = value("--runs", "K", kRuns,
                 "K niezależnych przebiegów na tym samym terenie, z ziarnami S, S+1, …, S+K−1; "
                 "każda nazwa wyniku musi wtedy zawierać {run}, zastępowane numerem przebiegu "
                 "(1.." +
                     std::to_string(kMaxRuns) + ", domyślnie 1)");
  o.jobs = value("-j,--jobs", "N", kRuns,
                 "liczba przebiegów naraz, każdy w osobnym wątku, najwyżej tyle, ile procesor ma "
                 "rdzeni (1.." +
                     std::to_string(kMaxJobs) + ", domyślnie 1)");
  o.quiet = flag("-q,--quiet", kOther, "bez wiersza postępu, pokazywanego tylko na terminalu");
  // CLI11 gives each app an English help flag from the start. This call replaces it, which brings
  // the Polish text and moves it to this place in the order. It has no handle in the set, because
  // parsing reports it by throwing CLI::CallForHelp.
  app.set_help_flag("-h,--help", "wypisuje tę pomoc")->group(kOther);
  // An ordinary flag, unlike help: parsing goes on past it, and the caller must look at the
  // handle.
  o.version = flag("--version", kOther, "wypisuje wersję programu");
  return o;
}

// Takes the name with or without its dashes: "--level" and "level" both give edLevel. The match is
// exact, so "lev", an empty name or an option outside the table, such as "--seed", gives nothing.
std::optional<Param> ParamOfOption(std::string_view name) {
  if (name.starts_with("--")) name.remove_prefix(2);
  for (const ParamOption& p : kParamOptions)
    if (std::string_view(p.name).substr(2) == name) return p.param;
  return std::nullopt;
}

// The names without dashes, in the table's order; each of them leads back to its parameter through
// ParamOfOption.
std::vector<std::string> ParamOptionNames() {
  std::vector<std::string> names;
  for (const ParamOption& p : kParamOptions)
    names.emplace_back(std::string_view(p.name).substr(2));
  return names;
}

// Only words the refusal; the caller must already have found the value outside the range. Were the
// range 1..100, 250 for edLevel would give "--level: 250 nie mieści się w przedziale 1..100."
// There is no line end, so the caller adds one where it is needed.
std::string ParamOutOfRange(Param param, long long value) {
  for (const ParamOption& p : kParamOptions) {
    if (p.param != param) continue;
    const ParamRange& r = paramRange(param);
    return std::string(p.name) + ": " + std::to_string(value) + " nie mieści się w przedziale " +
           RangeText(r.minimum, r.maximum) + ".";
  }
  // A parameter without a row has no option to name, so the text is empty; an empty result does
  // not mean that the value is in range.
  return {};
}

}  // namespace korvalen::batch
