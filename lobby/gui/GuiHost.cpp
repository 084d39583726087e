/*
 * Keeps the registered host in one global pointer, and GetMainWindow gives null when no host is
 * registered.
 */
#include "lobby/gui/GuiHost.h"

namespace lobby {

namespace {

GuiHost* g_host = nullptr;

}  // namespace

GuiHost* GetGuiHost() { return g_host; }

void SetGuiHost(GuiHost* host) { g_host = host; }

win::HWND GetMainWindow() { return g_host ? g_host->GetMainWindow() : nullptr; }

}  // namespace lobby
