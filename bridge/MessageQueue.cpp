/*
 * Keeps host messages in one shared first-in, first-out list, guarded by a single lock.
 */
#include "bridge/MessageQueue.h"

#include <mutex>

void appendMessage(const _MSGDATA& message) {
    std::lock_guard<std::mutex> lock(g_MsgLock);
    msgList.push_back(message);
}

int getMessageCount() {
    std::lock_guard<std::mutex> lock(g_MsgLock);
    return static_cast<int>(msgList.size());
}

void getMessage() {
    // Only the code is reset: on an empty queue the other bytes keep the previous record.
    ex_cMultiPlayMsg.cCode = 0;
    std::lock_guard<std::mutex> lock(g_MsgLock);
    if (msgList.empty()) return;
    ex_cMultiPlayMsg = msgList.front();
    msgList.pop_front();
}

void messageClear() {
    std::lock_guard<std::mutex> lock(g_MsgLock);
    msgList.clear();
}
