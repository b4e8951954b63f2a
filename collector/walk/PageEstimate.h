#pragma once

// How many pages a listing of the current interface has, as far as its answers tell.

#include <optional>

#include "text/Text.h"

namespace collector {

// The page count for the answer to page `page`: its `maxPage` when it gives one above 0, else
// its `totalNumber` over `servedPerPage`, the number of items the service put on the listing's
// first page. The service serves fewer items a page than the count a request asks for, so the
// count asked for would promise too few pages. Never below `page`, and no total overflows it.
text::Index EstimatedPageCount(std::optional<long long> maxPage,
                               std::optional<long long> totalNumber, text::Index servedPerPage,
                               text::Index page);

}  // namespace collector
