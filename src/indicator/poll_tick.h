// One poll tick: the cursor on the pointer, then the label beside the text
// cursor, both driven by TIMER_POLL.
#ifndef ORU_POLL_TICK_H
#define ORU_POLL_TICK_H

void PollTick();

#endif
