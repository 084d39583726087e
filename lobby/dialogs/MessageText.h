// The one table of the lobby's message texts: box texts by box id (11 to 23) and button labels by
// button id (24 to 32).
#pragma once

#include <cstdint>
#include <string>

namespace lobby {

// The text of the id; an id that is not in the table yields (and from then on holds) an empty text.
const std::string& GetMessageText(uint32_t id);

}  // namespace lobby
