/*
 * Runs per-frame updates and keyed timers from tick(): the pre-update hook first, then the
 * updates, then the timers. Unscheduling only clears an entry's alive flag, so a callback can
 * cancel anything while the lists are being walked; dead entries are erased at the end of the
 * tick. Paused targets keep their entries, but their timers gather no time.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine {

Scheduler& Scheduler::instance() {
    static Scheduler scheduler;
    return scheduler;
}

std::shared_ptr<Scheduler::Entry> Scheduler::find(void* target, const std::string& key, bool isUpdate) const {
    const auto& list = isUpdate ? m_updates : m_timers;
    // Dead entries are passed over, so something unscheduled and scheduled again within one tick
    // gets a new entry. Updates ignore the key, as a target has one live update at most.
    for (const auto& e : list)
        if (e->alive && e->target == target && (isUpdate || e->key == key)) return e;
    return nullptr;
}

void Scheduler::scheduleUpdate(void* target, std::function<void(float)> update) {
    if (auto e = find(target, {}, true)) {
        e->fn = std::move(update);
        return;
    }
    auto e = std::make_shared<Entry>();
    e->target = target;
    e->fn = std::move(update);
    e->isUpdate = true;
    m_updates.push_back(std::move(e));
}

void Scheduler::unscheduleUpdate(void* target) {
    if (auto e = find(target, {}, true)) e->alive = false;
}

void Scheduler::schedule(void* target, const std::string& key, std::function<void(float)> fn, float interval,
                         int repeat, float delay) {
    if (auto e = find(target, key, false)) {
        // Re-scheduling keeps the timer's place and elapsed time but takes the new settings.
        e->fn = std::move(fn);
        e->interval = interval;
        e->repeatsLeft = repeat;
        e->delay = delay;
        return;
    }
    auto e = std::make_shared<Entry>();
    e->target = target;
    e->key = key;
    e->fn = std::move(fn);
    e->interval = std::max(0.0f, interval);
    e->repeatsLeft = repeat;
    e->delay = std::max(0.0f, delay);
    // Without a delay the timer starts in its interval phase and waits one interval before its
    // first call.
    e->delayDone = e->delay <= 0;
    m_timers.push_back(std::move(e));
}

void Scheduler::unschedule(void* target, const std::string& key) {
    if (auto e = find(target, key, false)) e->alive = false;
}

bool Scheduler::isScheduled(void* target, const std::string& key) const { return find(target, key, false) != nullptr; }

void Scheduler::unscheduleAll(void* target) {
    for (auto& e : m_updates)
        if (e->target == target) e->alive = false;
    for (auto& e : m_timers)
        if (e->target == target) e->alive = false;
    std::erase(m_paused, target);
}

void Scheduler::pauseTarget(void* target) {
    if (!paused(target)) m_paused.push_back(target);
}

void Scheduler::resumeTarget(void* target) { std::erase(m_paused, target); }

bool Scheduler::isTargetPaused(void* target) const { return paused(target); }

bool Scheduler::paused(void* target) const {
    return std::find(m_paused.begin(), m_paused.end(), target) != m_paused.end();
}

void Scheduler::tick(float dt) {
    m_elapsed += dt;
    ++m_frames;
    if (m_preUpdate) m_preUpdate(dt);

    // Walk copies: callbacks may schedule or unschedule anything, including themselves.
    const auto updates = m_updates;
    for (const auto& e : updates)
        if (e->alive && !paused(e->target)) e->fn(dt);

    // Copied after the updates have run, so a timer that an update has just scheduled already
    // counts this tick's dt.
    const auto timers = m_timers;
    for (const auto& e : timers) {
        if (!e->alive || paused(e->target)) continue;
        e->accumulated += dt;
        if (!e->delayDone) {
            if (e->accumulated + kTimeEpsilon < e->delay) continue;
            e->accumulated -= e->delay;
            e->delayDone = true;
            // A delayed timer fires when its delay ends, then every interval.
            const double fired = e->delay;
            // Counted before the call, so a callback on its last run can schedule the same key
            // afresh. A repeat of 2 gives three calls in all; a negative one never runs out.
            if (e->repeatsLeft == 0) e->alive = false;
            else if (e->repeatsLeft > 0) --e->repeatsLeft;
            e->fn(static_cast<float>(fired));
            continue;
        }
        if (e->accumulated + kTimeEpsilon < e->interval) continue;
        const double fired = e->interval > 0 ? e->accumulated : dt;
        // The excess carries over to limit drift: an interval of 0.5 reached at 0.6 passes 0.6 and
        // keeps 0.1. A timer fires once per tick at most, and an interval of 0 fires each tick
        // with dt.
        e->accumulated = e->interval > 0 ? std::max(0.0, e->accumulated - e->interval) : 0.0;
        if (e->repeatsLeft == 0) e->alive = false;
        else if (e->repeatsLeft > 0) --e->repeatsLeft;
        e->fn(static_cast<float>(fired));
    }

    std::erase_if(m_updates, [](const auto& e) { return !e->alive; });
    std::erase_if(m_timers, [](const auto& e) { return !e->alive; });
}

void Scheduler::reset() {
    // Clearing the lists is not enough when a callback resets during tick(), whose copies still
    // hold the entries; the flag stops those too.
    for (auto& e : m_updates) e->alive = false;
    for (auto& e : m_timers) e->alive = false;
    m_updates.clear();
    m_timers.clear();
    m_paused.clear();
    m_elapsed = 0;
    m_frames = 0;
}

}  // namespace engine
