#pragma once
// Building the sample list of a data set from a data file, and joining a second file
// (separate Y file, or the data file of a list) to it by sample name.
#include <string>

#include "base/forme.h"
#include "base/io.h"
#include "base/progress.h"

namespace geo {

// Frees every node of the list with its second-file values; both ends become empty.
void FreeSampleList(SampleList& list);

// Reads every data row of file (positioned after its header) into list, which is freed
// first. fieldValueLists entries 1 to fieldCount collect the distinct FIELDS values;
// unless listFile, flags[k] tells whether column k has a value above 0. Reports as
// "Loading" how much of the file's text has been read.
void LoadSampleList(bool listFile, LineReader& file, const Forme& forme, SampleList& list,
                    PresentFlags& flags, FieldValueLists& fieldValueLists, bool zeroOk,
                    Progress& progress = SilentProgress());

// Joins the rows of a second file (positioned after its header) to the samples of list
// with the same name (all 7 characters, letter case included): each such sample gets
// the row's values as secondValues. flags2[k] tells whether column k of the joined rows
// has a value above 0. When writeReports and the two files share element codes,
// MRG.TXT and CMP.TXT are rewritten in dataFolder with the common columns side by side;
// a report that cannot be written raises IoError. Reports as "Joining" how much of the
// second file's text has been read.
void MergeSecondFile(bool writeReports, LineReader& file, const Forme& forme1,
                     const Forme& forme2, PresentFlags& flags2, SampleList& list,
                     const std::string& dataFolder, bool zeroOk,
                     Progress& progress = SilentProgress());

}  // namespace geo
