#pragma once

// What one listing answer of the service holds, whatever its format.

#include <optional>
#include <vector>

#include "text/Text.h"

namespace collector {

// One listed user, as local text. The time and the comment are absent from items that do not
// carry them (likes); the line then keeps the values of the item before it.
struct ListedUser {
  text::Text nickname;
  text::Text userId;
  text::Text profileAddress;
  std::optional<text::Text> time;     // as listed, cleaned of parentheses and outer spaces
  std::optional<text::Text> comment;  // markup removed
  // Where the service says the item was written from ("来自北京"), when the answer tells it.
  std::optional<text::Text> source;
  // A reply: the nickname of the user it answers, when the answer names one.
  std::optional<text::Text> repliesTo{};
};

struct ListingAnswer {
  std::vector<ListedUser> users;
  // The listing's page count. Every listing answer carries it after its items: without it the
  // answer is no listing, or was cut short and some of its users are missing.
  std::optional<text::Index> totalPages;
};

}  // namespace collector
