#include "indicator/poll_tick.h"
// (to be written)
void PollTick() {}
