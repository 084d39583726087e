// Runs the test thread's window messages as the program's message loop would, paints and timers
// included, until none waits.
#pragma once

void PumpWindowMessages();
