#pragma once
// The spider diagram's controls: the normalisation list, the batches READ takes, the
// element check-list and the diagram window's caption.
#include <functional>
#include <string>
#include <vector>

#include "shell/session.h"

namespace geo {

class Canvas;

// Entries of the element check-list of a spider diagram: each normalisation element the
// data set has, as "name =" and its normalising value.
std::vector<std::string> SpiderProfileItems(const Session& s);
// The next batch of samples from spiderCursor; sets pointCount and legendCount.
void ReadSpiderBatch(Session& s);
// A click in the element check-list: a ticked entry leaves its element out.
void SpiderListClick(Session& s, const std::function<bool(int)>& ticked);
// spiderNormName, a blank and the normalising row's label as stored.
std::string SpiderWindowCaption(const Session& s);

}  // namespace geo
