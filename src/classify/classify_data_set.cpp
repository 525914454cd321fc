#include "classify/classify_data_set.h"

namespace geo {

FormeSampleSource DataSetSource(InputMode mode, const Forme& xHeader, const Forme& yHeader) {
  if (mode == InputMode::separateXY) return FormeSampleSource(xHeader, &yHeader);
  return FormeSampleSource(xHeader);
}

void ShowSample(FormeSampleSource& source, const SampleNode& node, InputMode mode) {
  switch (mode) {
    case InputMode::single: source.SetSample(&node.row.values); return;
    case InputMode::list: source.SetSample(node.secondValues.get()); return;
    case InputMode::separateXY: source.SetSample(&node.row.values, node.secondValues.get()); return;
  }
}

std::vector<ClassResult> ClassifySampleList(const ClassTemplate& tpl, InputMode mode, const Forme& xHeader,
                                            const Forme& yHeader, const SampleList& samples,
                                            const NormFunction& norm) {
  FormeSampleSource source = DataSetSource(mode, xHeader, yHeader);
  const Classifier classifier(tpl, source);
  std::vector<ClassResult> results(samples.count);
  std::size_t i = 0;
  for (const SampleNode* node = samples.head; node && i < results.size(); node = node->next, ++i) {
    ShowSample(source, *node, mode);
    if (mode == InputMode::list && !node->secondValues) {
      // The data file of the list has no row of this name.
      results[i].note = "no data";
    } else if (norm) {
      const NormativeMinerals minerals = norm(*node);
      classifier.Classify(source, &minerals, results[i]);
    } else {
      classifier.Classify(source, nullptr, results[i]);
    }
  }
  return results;
}

}  // namespace geo
