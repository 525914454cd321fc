#pragma once
// Classifying the loaded data set: every sample of the list, with its values read as
// the input mode reads them.
#include <functional>
#include <vector>

#include "classify/classifier.h"
#include "classify/sample_source.h"
#include "classify/template.h"
#include "base/forme.h"
#include "plot/input_mode.h"

namespace geo {

// The columns a classification reads in the input mode: those of the values' file (one
// data file, or the data file of a list), or the X file's followed by the Y file's.
// xHeader and yHeader are the headers of the X and Y axes.
FormeSampleSource DataSetSource(InputMode mode, const Forme& xHeader, const Forme& yHeader);

// Shows the values of node in source as the mode reads them: its own (one data file),
// its second file's (a list), or both (separate X and Y files; the Y part missing when
// the Y file had no row for it).
void ShowSample(FormeSampleSource& source, const SampleNode& node, InputMode mode);

// The normative minerals of a sample, computed by the caller.
using NormFunction = std::function<NormativeMinerals(const SampleNode&)>;

// Classifies every sample of the list in list order and hands each result to take as it
// is made, so that a caller writing a file keeps no more than one result. Without a norm
// function, rules that read normative minerals leave the samples named by their fields.
using TakeResult = std::function<void(const SampleNode&, const ClassResult&)>;
void ClassifyEach(const ClassTemplate& tpl, InputMode mode, const Forme& xHeader, const Forme& yHeader,
                  const SampleList& samples, const NormFunction& norm, const TakeResult& take);

// One result per sample, in list order.
std::vector<ClassResult> ClassifySampleList(const ClassTemplate& tpl, InputMode mode, const Forme& xHeader,
                                            const Forme& yHeader, const SampleList& samples,
                                            const NormFunction& norm = {});

}  // namespace geo
