#include "shell/environment.h"

#include <cstdio>
#include <string_view>

#include "base/io.h"
#include "base/numbers.h"
#include "base/text_utils.h"
#include "ps/lib_ps.h"

namespace geo {

namespace {

// When line begins with key ("LIS="), removes everything up to and including its first
// "=" and returns true.
bool TakeKey(std::string& line, std::string_view key) {
  if (line.compare(0, key.size(), key) != 0) return false;
  line.erase(0, line.find('=') + 1);
  return true;
}

// The line that keeps "Draw every sample" on; a file without it keeps the setting off,
// so the files of runs that never turned it on stay as they were.
constexpr std::string_view kEverySampleLine = "SAMPLES=ALL";
constexpr std::string_view kDensityLine = "DENSITY=ON";
constexpr std::string_view kDensityOnlyLine = "DENSITY=ONLY";
// The same for "Whole Data" and "Show Below Detection".
constexpr std::string_view kWholeDataLine = "DATA=WHOLE";
constexpr std::string_view kShowCensoredLine = "CENSORED=SHOW";

// A pipe at the name would hold the start-up until something writes to it: only a
// regular file is opened.
bool CanOpenForReading(const std::string& path, std::vector<std::string>& refused) {
  std::string why;
  std::FILE* f = OpenRegularFile(path, why);
  if (!why.empty()) refused.push_back(BaseName(path) + " is not read: " + why);
  if (!f) return false;
  std::fclose(f);
  return true;
}

}  // namespace

std::string EnvironmentFileName(const std::string& programFolder) {
  return JoinPath(programFolder, kEnvironmentFile);
}
std::string DataFolder(const std::string& programFolder) {
  return WithSeparator(JoinPath(programFolder, kDataFolderName));
}
std::string PsFolder(const std::string& programFolder) {
  return WithSeparator(JoinPath(programFolder, kPsFolderName));
}
std::string StcFolder(const std::string& programFolder) {
  return WithSeparator(JoinPath(DataFolder(programFolder), kStcFolderName));
}

void ReadEnvironment(const std::string& programFolder, EnvironmentSettings& settings) {
  settings.inputMode = InputMode::list;
  settings.listFileName = kExampleListFile;
  settings.xFileName = kExampleDataFile;
  settings.drawEverySample = false;
  settings.density = DensityMode::off;
  settings.wholeData = false;
  settings.showCensored = false;
  std::string lis, x, y;

  LineReader file;
  bool opened = false;
  try {
    opened = file.Open(EnvironmentFileName(programFolder));
  } catch (const IoError&) {
    opened = false;  // an unreadable file is a missing one: the defaults stay
  }
  std::string line;
  while (opened && file.ReadLine(line)) {
    if (line.empty()) continue;  // never written by the program; harmless when met
    if (line[0] == '#' || StartsWithIgnoreCaseAZ(line, "END")) break;
    line = UpperAZ(line);
    if (line == kEverySampleLine) {
      settings.drawEverySample = true;
      continue;
    }
    if (line == kDensityLine || line == kDensityOnlyLine) {
      settings.density = line == kDensityLine ? DensityMode::under : DensityMode::only;
      continue;
    }
    if (line == kWholeDataLine) {
      settings.wholeData = true;
      continue;
    }
    if (line == kShowCensoredLine) {
      settings.showCensored = true;
      continue;
    }
    // Each test works on what the previous one left: LIS=X=ABC sets LIS to X=ABC and
    // then X to ABC.
    if (TakeKey(line, "RES=")) {
      long long v = 0;
      // RES= takes a whole number.
      if (ParseWholeNumber(line, v) && v >= kMinPlotSize && v <= kMaxPlotSize) {
        settings.plotWidth = static_cast<std::uint16_t>(v);
        settings.plotHeight = settings.plotWidth;
      }
    }
    if (TakeKey(line, "LIS=") && !line.empty()) lis = line;
    if (TakeKey(line, "X=") && !line.empty()) x = line;
    if (TakeKey(line, "Y=") && !line.empty()) y = line;
  }

  EnsureFolder(DataFolder(programFolder));
  EnsureFolder(PsFolder(programFolder));
  EnsureFolder(StcFolder(programFolder));

  if (lis.empty() || x.empty() || y.empty()) return;
  if (lis != x && x == y) {
    settings.inputMode = InputMode::list;
    settings.listFileName = lis;
    settings.xFileName = x;
  } else if (lis == x && x != y) {
    settings.inputMode = InputMode::separateXY;
    settings.xFileName = x;
    settings.yFileName = y;
  } else if (lis == x && x == y) {
    settings.inputMode = InputMode::single;
    settings.xFileName = x;
  }
}

void WriteEnvironment(const std::string& programFolder, const EnvironmentSettings& settings) {
  std::string lis, x, y;
  switch (settings.inputMode) {
    case InputMode::list:
      lis = settings.listFileName;
      x = y = settings.xFileName;
      break;
    case InputMode::separateXY:
      lis = x = settings.xFileName;
      y = settings.yFileName;
      break;
    case InputMode::single:
      lis = x = y = settings.xFileName;
      break;
  }
  TextWriter out;
  out.Replace(EnvironmentFileName(programFolder));
  out.WriteLine("RES=" + std::to_string(settings.plotWidth));
  out.WriteLine("LIS=" + lis);
  out.WriteLine("X=" + x);
  out.WriteLine("Y=" + y);
  if (settings.drawEverySample) out.WriteLine(kEverySampleLine);
  if (settings.density != DensityMode::off)
    out.WriteLine(settings.density == DensityMode::only ? kDensityOnlyLine : kDensityLine);
  if (settings.wholeData) out.WriteLine(kWholeDataLine);
  if (settings.showCensored) out.WriteLine(kShowCensoredLine);
  out.WriteLine("#environment parameters and last files used");
  out.WriteLine("#do not insert blank characters !!");
  out.Close();
}

bool PageTemplatesPresent(const std::string& programFolder, std::vector<std::string>& refused) {
  bool present = CanOpenForReading(JoinPath(programFolder, kPageTemplateColour), refused);
  present = CanOpenForReading(JoinPath(programFolder, kPageTemplateGrey), refused) && present;
  return present;
}

}  // namespace geo
