/*
 * Both link ends build the window class and shared-memory name by appending the same identifier.
 */
#include "gamelink/LinkMessage.h"

std::string LinkWindowClass(const std::string& linkId) { return "KESTRINE_RECEIVER_WINDOW_" + linkId; }

std::string LinkSharedMemoryName(const std::string& linkId) { return "KESTRINE_SHARED_MEMFILE_INITIAL_DATA_" + linkId; }
