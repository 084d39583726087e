// The lobby's fonts, colour sets and images under the identifiers its screens use.
#pragma once

namespace lobby {

// Registers the whole table with the resource binder; the controller does it once at start-up.
void RegisterGuiResourceTable();

}  // namespace lobby
