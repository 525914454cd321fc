#pragma once
// Building the sample list of a data set from a data file, and joining a second file
// (separate Y file, or the data file of a list) to it by sample name.
#include <cstddef>
#include <string>
#include <vector>

#include "base/forme.h"
#include "base/io.h"
#include "base/progress.h"

namespace geo {

// Frees every node of the list with its second-file values; both ends become empty.
void FreeSampleList(SampleList& list);

// The sample names of a loaded file as its rows spell them, before they are cut to 7
// characters, in list order. The join matches names by their 7 characters; with these it
// can tell when different names met there.
using SampleNames = std::vector<std::string>;

// Reads every data row of file (positioned after its header) into list, which is freed
// first. fieldValueLists entries 1 to fieldCount collect the distinct FIELDS values;
// unless listFile, flags[k] tells whether column k has a value above 0. names, when
// given, receives the name of every sample as its row spells it. Reports as "Loading"
// how much of the file's text has been read.
void LoadSampleList(bool listFile, LineReader& file, const Forme& forme, SampleList& list,
                    PresentFlags& flags, FieldValueLists& fieldValueLists, bool zeroOk,
                    SampleNames* names = nullptr, Progress& progress = SilentProgress());

// The distinct values of FIELD f of the samples, in the order they were read, whole: the
// whole-data reading fills a FIELD's list when the FIELD is first chosen, not at loading.
// False when the FIELD has more values than a list holds (SlotList::kWholeCapacity); the
// first ones are kept.
bool FillFieldValueList(const SampleList& list, int f, SlotList& values);

// What a join found beside the values it joined.
struct JoinOutcome {
  static constexpr std::size_t kExamples = 3;
  // Different names that met on the same 7 characters (SAMPLE-01 and SAMPLE-02), among
  // the names that joined: how many, and the first kExamples of them in the order met.
  std::size_t collidingNames = 0;
  std::vector<std::string> collidingExamples;
  // Why MRG.TXT and CMP.TXT could not be written; empty when they were, or were not due.
  std::string reportError;
};

// Joins the rows of a second file (positioned after its header) to the samples of list
// with the same name (all 7 characters, letter case included): each such sample gets
// the values of the last row of that name as secondValues. flags2[k] tells whether
// column k of the joined rows has a value above 0. The time grows with the rows and the
// samples, however many share a name.
// When writeReports and the two files share element codes, MRG.TXT and CMP.TXT are
// rewritten in dataFolder with the common columns side by side: each joined sample once,
// in the order the second file first names it, with the values it keeps. The values are
// joined whatever becomes of the reports: a report that cannot be written is told in
// the outcome. firstNames, the names of list as LoadSampleList gave them, lets the join
// tell different names that share their 7 characters; without it only the second
// file's names are compared. Reports as "Joining" how much of the second file's text has
// been read.
JoinOutcome MergeSecondFile(bool writeReports, LineReader& file, const Forme& forme1,
                            const Forme& forme2, PresentFlags& flags2, SampleList& list,
                            const std::string& dataFolder, bool zeroOk,
                            const SampleNames* firstNames = nullptr, Progress& progress = SilentProgress());

// The message that tells of names met on their 7 characters in a join; empty when none.
std::string NameCollisionMessage(const JoinOutcome& outcome);

}  // namespace geo
