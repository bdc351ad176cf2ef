#pragma once
// The host message queue msgList (GameGlobals.h): records of the online game service that the
// title's timer and the game's per-frame update take one at a time. Every operation holds
// g_MsgLock while it touches the list, so appends may come from any thread.

#include "app/GameGlobals.h"

// Appends a record at the end of the queue.
void appendMessage(const _MSGDATA& message);
// The number of queued records.
int getMessageCount();
// Takes the oldest record into ex_cMultiPlayMsg. Byte 0 of ex_cMultiPlayMsg is 0 first, so on
// an empty queue the caller reads code 0, which no scene handles. Engine thread only.
void getMessage();
// Removes every record.
void messageClear();
