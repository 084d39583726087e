// The head-up display as the module's wiring reaches it: its indicators' life and refreshes and its
// frame update. The program hands in the one implementation over the game's display; without one the
// module plays without it.
#pragma once

#include <cstdint>

class ModuleDisplay {
public:
    virtual ~ModuleDisplay() = default;

    // Start-up, before the device exists.
    virtual void CreateIndicators() = 0;
    virtual void Update() = 0;
    virtual void UpdateIndicator(uint32_t slot) = 0;
    virtual void ActivateIndicator(uint32_t slot) = 0;
    // Shutdown.
    virtual void Release() = 0;
};
