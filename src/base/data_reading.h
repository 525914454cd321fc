#pragma once
// How the program reads a data set: the classic reading of its first description (names
// of 7 characters, 10 FIELDS, 60 element columns, the 63-element table, a cell that is no
// number stored as -1, the 800-point default) or the whole-data reading (every column,
// every text whole, missing and below-detection cells as states of their own). The
// reader, the loader and the join take it; a header read records which reading made it
// (Forme::whole), so that everything built from the header (atom records, writers,
// captions) reads the data set the same way.
namespace geo {

struct DataReading {
  bool whole = false;         // "Whole Data"
  bool showCensored = false;  // "Show Below Detection": draw such cells at their limit
};

}  // namespace geo
