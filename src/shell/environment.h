#pragma once
// The environment file "_log.txt" beside the program: diagram size, input mode and the
// last data files used, read at start-up and written back by Quit. Also the working
// folders created at start-up and the test for the two PostScript page templates.
#include <cstdint>
#include <string>
#include <vector>

#include "plot/input_mode.h"  // InputMode: single, list, separateXY

namespace geo {

inline constexpr const char* kEnvironmentFile = "_log.txt";
// The data files in the program folder that the import editor saves and the input modes
// open: the single data file (also the data file of a list), the list file, the X and Y
// files; the example data set of File > Test; the spider normalisations.
inline constexpr const char* kSingleDataFile = "_xy.txt";
inline constexpr const char* kListFile = "_colsym.txt";
inline constexpr const char* kXFile = "_x.txt";
inline constexpr const char* kYFile = "_y.txt";
inline constexpr const char* kExampleListFile = "_colsym.sav";
inline constexpr const char* kExampleDataFile = "_xy.sav";
inline constexpr const char* kSpidersFile = "_spiders.txt";
inline constexpr const char* kDataFolderName = "DAT";
inline constexpr const char* kPsFolderName = "PS";
inline constexpr const char* kStcFolderName = "STC";
inline constexpr std::uint16_t kDefaultPlotSize = 530;
inline constexpr std::uint16_t kMinPlotSize = 400;
inline constexpr std::uint16_t kMaxPlotSize = 800;

enum class DensityMode : std::uint8_t { off, under, only };

// What the environment file remembers; the values are those of a fresh start before the
// file is read.
struct EnvironmentSettings {
  std::uint16_t plotWidth = kDefaultPlotSize;
  std::uint16_t plotHeight = kDefaultPlotSize;  // always equal to plotWidth
  InputMode inputMode = InputMode::single;
  std::string listFileName;  // list mode: the list file, relative to the program folder
  std::string xFileName;     // the data file, or the X file in separate mode
  std::string yFileName;     // the Y file in separate mode
  // "Draw every sample" of the output options: the point sets keep every sample instead
  // of the first 800. Kept in the file only when on, as the line "SAMPLES=ALL".
  bool drawEverySample = false;
  // The density of an X-Y or triangle diagram's points, under them or in their place.
  // Kept in the file only when on, as the line "DENSITY=ON" or "DENSITY=ONLY".
  DensityMode density = DensityMode::off;
  // File > "Whole Data": data sets are read whole (every column, texts of any length,
  // missing values as missing). Kept in the file only when on, as "DATA=WHOLE".
  bool wholeData = false;
  // File > "Show Below Detection": cells below detection are drawn at their limit. Kept
  // in the file only when on, as "CENSORED=SHOW".
  bool showCensored = false;
};

// The folders and files beside the program; programFolder ends with "/" (one is added
// when it does not).
std::string EnvironmentFileName(const std::string& programFolder);
std::string DataFolder(const std::string& programFolder);  // programFolder + "DAT/"
std::string PsFolder(const std::string& programFolder);    // programFolder + "PS/"
std::string StcFolder(const std::string& programFolder);   // programFolder + "DAT/STC/"

// Reads the environment file into settings (list mode with the example data set unless
// the file names another mode; a missing file is no error) and creates the DAT,
// PS and DAT/STC folders when missing (failures ignored). Names read are upper-cased.
void ReadEnvironment(const std::string& programFolder, EnvironmentSettings& settings);

// Writes the six lines of the environment file (one more with "Draw every sample" on,
// one more with the density on, and one more for each of "Whole Data" and "Show Below
// Detection" that is on), as a whole: a write that fails leaves the file as it was.
// Raises IoError when it cannot.
void WriteEnvironment(const std::string& programFolder, const EnvironmentSettings& settings);

// True when both PostScript page templates can be opened for reading. A template that
// is no regular file (a pipe, a device) is not opened: refused gets a message naming it.
bool PageTemplatesPresent(const std::string& programFolder, std::vector<std::string>& refused);

}  // namespace geo
