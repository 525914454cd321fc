#pragma once
// The files a classification writes, in the program's data-file format so that they
// open again as data sets: the result file CLASS_<code>.TXT, and the classified copy of
// the data set. Both go to a stream; the caller opens and closes the file.
#include <ostream>
#include <string>
#include <vector>

#include "classify/classifier.h"
#include "classify/template.h"
#include "base/forme.h"
#include "base/progress.h"

namespace geo {

// "CLASS_" + the template code + ".TXT".
std::string ClassResultFileName(const ClassTemplate& tpl);

// The result file: a title line naming the template and its axes; the header with the
// data set's first FIELD, CLASS, NEXT and NOTE, then Xplot, Yplot (Zplot) and MARGIN;
// one row per sample (results[i] belongs to the i-th sample of the list); the end line.
// fields is the header of the FIELDS (the list file's in a list). The value names read
// as no element of the program's table, so the file opens without stray codes. A text
// without a value is written "_", as the program writes an empty FIELDS cell, and so is
// a missing number.
void WriteClassResults(std::ostream& out, const ClassTemplate& tpl, const Forme& fields, const SampleList& samples,
                       const std::vector<ClassResult>& results);
// The same in three parts, for a caller that classifies and writes one sample at a time
// (ClassifyEach): the title and header lines, one row, the end line.
void WriteClassResultHeader(std::ostream& out, const ClassTemplate& tpl, const Forme& fields);
// whole: the sample name as the whole-data reading keeps it (never cut to 7).
void WriteClassResultRow(std::ostream& out, const ClassTemplate& tpl, RowView sample,
                         const ClassResult& result, bool whole = false);
void WriteClassResultEnd(std::ostream& out);

// The classic reading's capacities bound the copy (10 FIELDS, 60 element columns); the
// whole-data reading's copy holds every FIELD and column, its values as read (an empty
// cell for a missing one, a cell below detection as written).
struct CopyOutcome {
  bool written = false;    // false: the data set has 10 FIELDS, no room for CLASS
  int columnsLeftOut = 0;  // element columns beyond 60 (separate X and Y files)
};

// The data set with CLASS as one more FIELDS column after its own. FIELDS and title come
// from fields; the element columns from first (the samples' own values) and then second
// (their second file's values), either null when the mode reads none there; a column of
// second named as one of first is left out, and so is any column beyond 60. So is the
// empty column that the TAB closing a header line the program wrote reads as (named
// "*." by the reader, and holding no value): a copy of a copy gains none. Values are
// written with the digits that read back as the same value. Writes nothing when the
// set has 10 FIELDS already. progress hears of every row written, when given.
CopyOutcome WriteClassifiedCopy(std::ostream& out, const Forme& fields, const Forme* first, const Forme* second,
                                const SampleList& samples, const std::vector<ClassResult>& results,
                                Progress* progress = nullptr);

}  // namespace geo
