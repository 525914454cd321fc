/*
 * Binds a template once to the columns of the input mode, then walks the linked sample list,
 * pointing one reused source at each node's rows before classifying it. Results stream through a
 * callback, and the vector form only collects them.
 */
#include "classify/classify_data_set.h"

namespace geo {

// The headers chosen here must pair with the rows ShowSample supplies; yHeader is ignored outside
// separateXY.
FormeSampleSource DataSetSource(InputMode mode, const Forme& xHeader, const Forme& yHeader) {
  if (mode == InputMode::separateXY) return FormeSampleSource(xHeader, &yHeader);
  return FormeSampleSource(xHeader);
}

void ShowSample(FormeSampleSource& source, const SampleNode& node, InputMode mode) {
  switch (mode) {
    case InputMode::single: source.SetSample(&node.row.values); return;
    case InputMode::list: source.SetSample(node.Second()); return;
    case InputMode::separateXY: source.SetSample(&node.row.values, node.Second()); return;
  }
}

void ClassifyEach(const ClassTemplate& tpl, InputMode mode, const Forme& xHeader, const Forme& yHeader,
                  const SampleList& samples, const NormFunction& norm, const TakeResult& take) {
  FormeSampleSource source = DataSetSource(mode, xHeader, yHeader);
  const Classifier classifier(tpl, source);
  // Reused across samples, so the no-data branch resets it lest the preceding sample's field and
  // margin remain.
  ClassResult r;
  for (const SampleNode* node = samples.head; node; node = node->next) {
    ShowSample(source, *node, mode);
    if (mode == InputMode::list && !node->HasSecond()) {
      // The data file of the list has no row of this name.
      r = ClassResult{};
      r.note = "no data";
    } else if (norm) {
      // A named local keeps the minerals alive while Classify reads them through the pointer.
      const NormativeMinerals minerals = norm(*node);
      classifier.Classify(source, &minerals, r);
    } else {
      classifier.Classify(source, nullptr, r);
    }
    // The next pass overwrites r, so take must copy whatever it keeps.
    take(*node, r);
  }
}

std::vector<ClassResult> ClassifySampleList(const ClassTemplate& tpl, InputMode mode, const Forme& xHeader,
                                            const Forme& yHeader, const SampleList& samples,
                                            const NormFunction& norm) {
  std::vector<ClassResult> results;
  // The count only sizes the buffer; the walk ends at the null link.
  results.reserve(samples.count);
  ClassifyEach(tpl, mode, xHeader, yHeader, samples, norm,
               [&](const SampleNode&, const ClassResult& r) { results.push_back(r); });
  return results;
}

}  // namespace geo
