// A loopback TCP port that nothing listens on: bound for a moment, then freed.
#pragma once

int UnusedLoopbackPort();
