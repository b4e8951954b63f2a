#include "collector/walk/PageEstimate.h"

#include <algorithm>

namespace collector {

text::Index EstimatedPageCount(std::optional<long long> maxPage,
                               std::optional<long long> totalNumber, text::Index servedPerPage,
                               text::Index page) {
  text::Index total = page;
  if (maxPage && *maxPage > 0) {
    total = *maxPage;
  } else if (totalNumber && *totalNumber > 0 && servedPerPage > 0) {
    // Rounded up without adding first, so the largest total cannot overflow.
    total = *totalNumber / servedPerPage + (*totalNumber % servedPerPage != 0 ? 1 : 0);
  }
  return std::max(total, page);
}

}  // namespace collector
