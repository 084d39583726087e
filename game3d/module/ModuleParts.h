// The two parts of the module that the program plugs in: the cue and the head-up display. Every piece of
// the wiring reads them here, so each part is handed in at one place.
#pragma once

class ModuleCue;
class ModuleDisplay;

struct ModuleParts {
    ModuleCue* cue = nullptr;
    ModuleDisplay* display = nullptr;
};
