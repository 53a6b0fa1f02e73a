// One poll of the window under the pointer.
#ifndef ORU_POLL_TICK_H
#define ORU_POLL_TICK_H

void PollTick();

#endif
