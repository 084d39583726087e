// The part of the module that the program plugs in: the head-up display. Every piece of the wiring reads
// it here, so it is handed in at one place.
#pragma once

class ModuleDisplay;

struct ModuleParts {
    ModuleDisplay* display = nullptr;
};
