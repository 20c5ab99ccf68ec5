/*
 * Puts command lines through runCommand inside the test process and checks what comes back. Each
 * row of a table of calls that must fail has its marked arguments turned into paths in a fresh
 * folder, then meets the same checks on status, output, message and leftover files. The failure
 * may come from the parser or, once the options are read, from the run; the Answer looks alike
 * either way. Two smaller tests cover a value that begins with a dash, read by the parser alone,
 * and the help text.
 */
#include <gtest/gtest.h>

#include "tests/batch/run_command.h"
#include "tests/support/case_name.h"

namespace korvalen {
namespace {

using testing::Folder;
using testing::runCommand;
using testing::soundsPolish;

// In the table, status 2 marks a call put together wrongly and 1 a value or file that cannot be
// used. Only with 2 must the message also show the usage.
struct Refused {
  std::string name;
  std::vector<std::string> args;  // "@" stands for a folder of the test's own
  int status;
  // Looked for as a plain substring, so a row may pin an option alone or a whole sentence, as
  // ParameterBelowItsRange does. An empty string would match every message.
  std::string named;  // what the message must name: the option, or the file
  // GoogleTest finds this by argument-dependent lookup and prints the case's name in its reports;
  // otherwise it would dump the struct's bytes.
  friend void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }
};

class RefusedCommand : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedCommand, ExitsWithItsStatusAndAPolishMessageNamingTheCulprit) {
  const Refused& c = GetParam();
  Folder folder;
  std::vector<std::string> args;
  // "@a.png" becomes the folder's path, a slash and "a.png"; a mark further inside an argument is
  // left as it is. Only the folder's own path passes through QString, which would replace the
  // invalid byte in a name like "w\xbf.txt" before the parser saw it.
  for (const std::string& a : c.args)
    args.push_back(a.starts_with('@') ? folder.path("") + "/" + a.substr(1) : a);  // bytes kept
  const testing::Answer answer = runCommand(args);
  EXPECT_EQ(answer.status, c.status);
  // Can fail only for a refusal by the parser: runCommand leaves this empty when the run itself
  // gives the answer.
  EXPECT_TRUE(answer.out.empty());
  EXPECT_TRUE(answer.text.starts_with("korvalen-batch: ")) << answer.text;
  EXPECT_NE(answer.text.find(c.named), std::string::npos) << answer.text;
  // Needs at least one Polish letter or a low opening quote, so a message in bare ASCII fails even
  // if its words are Polish.
  EXPECT_TRUE(soundsPolish(answer.text)) << answer.text;
  // A refused call shows how to ask for the right one.
  EXPECT_EQ(answer.text.find("Użycie") != std::string::npos, c.status == 2) << answer.text;
  // Hidden entries count too, so a temporary file left behind fails the case.
  EXPECT_TRUE(folder.entries().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Batch, RefusedCommand,
    ::testing::Values(
        Refused{"UnknownOption", {"--colour", "red"}, 2, "„--colour”"},
        Refused{"StrayArgument", {"--rain", "3", "7"}, 2, "„7”"},
        Refused{"MissingValueAtTheEnd", {"--rain", "5", "--erosion"}, 2, "--erosion"},
        Refused{"OptionTakenForAValue", {"--save", "--rain", "3"}, 2, "--save"},
        Refused{"FlagWithAValue", {"--break=0"}, 2, "--break"},
        Refused{"RepeatedOption", {"--seed", "1", "--seed", "2"}, 2, "--seed"},
        Refused{"TwoTerrainSources",
                {"--import", "@a.png", "--generate", "linear"},
                2,
                "--import i --generate"},
        Refused{"SizeOfAnOpenedTerrain", {"--open", "@a.txt", "--width", "50"}, 2, "--width"},
        Refused{"HeightScaleWithoutRaster", {"--height-scale", "10"}, 2, "--height-scale"},
        Refused{"LevelOfARaster", {"--import-heights", "@a.tif", "--level", "5"}, 2, "--level"},
        Refused{"HeightScaleNotPositive",
                {"--import-heights", "@a.tif", "--height-scale", "0"},
                1,
                "--height-scale"},
        Refused{"RunsWithoutRunInAName", {"--runs", "3", "--save", "@r.txt"}, 2, "{run}"},
        Refused{"OneFileForTwoOutputs", {"--save", "@r.txt", "--log", "@r.txt"}, 2, "--log"},
        Refused{"TwoRunsIntoOneFile",
                {"--runs", "11", "--save", "@a{run}.txt", "--log", "@a1{run}.txt"},
                2,
                "przebiegi 1 i 11"},
        Refused{"ParameterBelowItsRange",
                {"--erosion", "0"},
                1,
                "--erosion: 0 nie mieści się w przedziale 1..1000."},
        Refused{"ParameterPastInt", {"--avalanche", "99999999999"}, 1, "--avalanche"},
        Refused{"ParameterNotANumber", {"--safety", "dużo"}, 1, "--safety"},
        Refused{"UnknownGenerator", {"--generate", "spiral"}, 1, "--generate"},
        Refused{"UnknownFillShape", {"--fill-depressions", "deep"}, 1, "--fill-depressions"},
        Refused{"ChannelThresholdZero", {"--channel-threshold", "0"}, 1, "--channel-threshold"},
        Refused{"FlowNotATiff", {"--flow", "@s.png"}, 1, "--flow"},
        Refused{"SummaryOverARunsFile",
                {"--runs", "2", "--save", "@r{run}.txt", "--stats-summary", "@./r2.txt"},
                2,
                "--stats-summary i przebieg 2"},
        Refused{"HackRangeNotAPair", {"--hack-range", "10"}, 1, "--hack-range"},
        Refused{
            "ExceedanceRangeBackwards", {"--exceedance-range", "100,10"}, 1, "--exceedance-range"},
        Refused{"SummaryPerRun",
                {"--runs", "2", "--stats-summary", "@s{run}.json"},
                2,
                "--stats-summary"},
        Refused{"RainAtNotAPair", {"--rain-at", "5"}, 1, "--rain-at"},
        Refused{"View3DNotAPicture", {"--view-3d", "@v.tif"}, 1, "--view-3d: nazwa"},
        Refused{"MovieOfAnotherKind", {"--movie", "@f.avi"}, 1, "--movie: nazwa"},
        Refused{"MovieMapUnknown", {"--movie-map", "relief"}, 1, "--movie-map"},
        Refused{"MosaicOfTooManyRuns",
                {"--runs", "17", "--depth-map", "@m{run}.png", "--movie-grid", "@g.mp4"},
                1,
                "najwyżej 16"},
        Refused{
            "MosaicWithRunMark", {"--runs", "2", "--movie-grid", "@g{run}.gif"}, 2, "bez {run}"},
        Refused{"FramesEveryNought", {"--frame-every", "0"}, 1, "--frame-every"},
        Refused{"ViewSizeTooLarge", {"--view-size", "9000,800"}, 1, "--view-size"},
        Refused{"ViewElevationFlat", {"--view-elevation", "0"}, 1, "--view-elevation"},
        Refused{"ExaggerationNotANumber", {"--exaggeration", "dwa"}, 1, "--exaggeration"},
        Refused{"RainAtPastInt", {"--rain-at", "2147483648,1"}, 1, "poza każdym terenem"},
        Refused{"NameNotUtf8ToSave", {"--save", "@w\xbf.txt"}, 1, "--save: nazwa pliku nie"},
        Refused{"NameNotUtf8ToOpen", {"--open", "@q\xbf.txt"}, 1, "--open: nazwa pliku nie"},
        Refused{"RainAtOutsideTheTerrain",
                {"--width", "30", "--height", "20", "--rain-at", "30,21"},
                1,
                "--rain-at 30,21"},
        Refused{"MapOfAnotherFormat", {"--depth-map", "@mapa.gif"}, 1, "--depth-map"},
        Refused{"SeedsPastTheLargest",
                {"--seed", "2147483647", "--runs", "2", "--save", "@r{run}.txt"},
                1,
                "--runs"},
        Refused{"MissingRiverFile", {"--open", "@brak.txt"}, 1, "brak.txt"},
        Refused{"MissingPicture", {"--import", "@brak.png"}, 1, "brak.png"},
        Refused{"MissingRaster", {"--import-heights", "@brak.tif"}, 1, "brak.tif"},
        Refused{"HeightsOfAnotherFormat",
                {"--export-heights", "@teren.xyz"},
                1,
                "--export-heights: nazwa"},
        Refused{"TerrainTooHigh",
                {"--generate", "parabolic", "--height", "4000", "--inclination", "10000000"},
                1,
                "--height, --inclination: Nie można wygenerować terenu"}),
    testing::CaseName{});

// After "=" a value may begin with a dash; standing alone it is taken for an option
// whose value was forgotten.
TEST(Values, ADashAfterEqualsIsAValue) {
  // Parsed directly, since runCommand would go on to run the command and does not hand back the
  // options.
  const char* const argv[] = {"korvalen-batch", "--save=-rzeka.txt", "--rain", "2"};
  // The count includes the program's name in argv[0], so it must change along with the array.
  const batch::CommandLine command = batch::ParseCommandLine(4, argv);
  ASSERT_TRUE(command.options.has_value()) << command.err;
  EXPECT_EQ(command.options->outputs.save, "-rzeka.txt");
}

// Help comes back from the parser without options, as a refusal does, but with status 0 and its
// text on standard output.
TEST(Help, ListsEveryOptionInPolish) {
  const testing::Answer help = runCommand({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.text.empty());
  // Written by hand: a new option is checked only once it is added here, with its placeholder one
  // space after it.
  for (const char* option :
       {"--open PLIK",   "--import OBRAZ",  "--generate RODZAJ", "--width N",
        "--height N",    "--inclination N", "--level N",         "--max-height N",
        "--neighbour N", "--erosion N",     "--avalanche N",     "--section N",
        "--safety N",    "--break",         "--rain N",          "--rain-at X,Y",
        "--seed S",      "--save PLIK",     "--depth-map PLIK",  "--water-map PLIK",
        "--basins PLIK", "--log PLIK",      "--runs K",          "-j, --jobs N",
        "-q, --quiet",   "-h, --help",      "--version"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  // The English words that fail this include "Usage" and "Options", so a single untranslated
  // heading is enough.
  EXPECT_TRUE(soundsPolish(help.out));
  // The name typed on the command line stays as it is, with the Polish one beside it; the bracket
  // is left open so that more may follow.
  EXPECT_NE(help.out.find("fractal (fraktalny"), std::string::npos);
  // The ranges and start values are the window's.
  EXPECT_NE(help.out.find("(1..1000, domyślnie 10)"), std::string::npos);
}

}  // namespace
}  // namespace korvalen
