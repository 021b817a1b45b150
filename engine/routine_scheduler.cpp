/*
 * Each routine lives in a record that owns its coroutine, found by id. Start runs it at once up to
 * its first wait; the awaitables then call WaitSeconds or WaitAsync, which note the wait in the
 * record and append it to the queue. ResumeDue walks that queue and hands due routines back to
 * Resume. Ending, whether by completion, error or Stop, goes through Finish, which puts off
 * destruction while the routine is still executing.
 */
#include "engine/routine_scheduler.h"

#include <algorithm>

#include "platform/application.h"
#include "platform/scene.h"

namespace cp {

namespace {
// Waits compare game time with this slack so that sixty frames of 1/60 s count as
// one second although their floating-point sum may fall a hair short.
constexpr double kTimeSlack = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
  for (auto& [id, r] : records_)
    if (r->handle) r->handle.destroy();
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
  // Zero means nothing was started; real ids count up from 1.
  if (!routine.valid() || owner.destroyed()) return 0;
  auto rec = std::make_unique<Record>();
  rec->id = nextId_++;
  rec->owner = &owner;
  rec->handle = routine.release();
  rec->handle.promise().scheduler = this;
  rec->handle.promise().id = rec->id;
  // Copied because Resume may end the routine and free its record before the return.
  RoutineId id = rec->id;
  Record& r = *rec;
  records_.emplace(id, std::move(rec));
  Resume(r);
  return id;
}

void RoutineScheduler::Resume(Record& r) {
  RoutineId id = r.id;
  // The old wait is cleared before resuming, since the routine may register its next one before
  // control comes back.
  r.waiting = false;
  r.keep.reset();
  r.done = nullptr;
  // While this is set, Finish only marks the record, so `r` stays valid even if the routine stops
  // itself.
  r.running = true;
  r.handle.resume();
  // The record may not move: records_ holds unique_ptrs.
  r.running = false;
  auto& promise = r.handle.promise();
  if (promise.error) {
    std::string what = "unknown error";
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    engine_.log().Error("routine of \"" + r.owner->sceneObject().name() + "\" failed and was ended: " + what);
    Finish(id);
    return;
  }
  if (r.handle.done() || r.cancelled) Finish(id);
}

void RoutineScheduler::Finish(RoutineId id) {
  auto it = records_.find(id);
  if (it == records_.end()) return;
  if (it->second->running) {
    it->second->cancelled = true;  // destroyed once it suspends
    return;
  }
  auto h = it->second->handle;
  // The record goes first, so cleanup code in the coroutine that calls back with this id finds
  // nothing to end twice.
  records_.erase(it);
  if (h) h.destroy();
}

void RoutineScheduler::Stop(RoutineId id) { Finish(id); }

void RoutineScheduler::StopAllOf(const Component& owner) {
  // Ids are gathered first because Finish erases from the map being walked.
  std::vector<RoutineId> ids;
  for (auto& [id, r] : records_)
    if (r->owner == &owner) ids.push_back(id);
  for (auto id : ids) Finish(id);
}

std::size_t RoutineScheduler::liveCountOf(const Component& owner) const {
  std::size_t n = 0;
  for (auto& [id, r] : records_)
    if (r->owner == &owner && !r->cancelled) ++n;
  return n;
}

RoutineScheduler::Record* RoutineScheduler::Current(Routine::Handle h) {
  auto it = records_.find(h.promise().id);
  return it == records_.end() ? nullptr : it->second.get();
}

void RoutineScheduler::WaitSeconds(Routine::Handle h, double seconds) {
  Record* r = Current(h);
  if (!r) return;
  r->waiting = true;
  // `done` is still null from Resume, which is what marks this as a timed wait. Waiting 1 second
  // at time 2 sets 3.
  r->wakeAt = engine_.time() + seconds;
  r->waitSeq = nextSeq_++;
  queue_.emplace_back(r->waitSeq, r->id);
}

void RoutineScheduler::WaitAsync(Routine::Handle h, std::shared_ptr<void> keep, const std::atomic<bool>* done) {
  Record* r = Current(h);
  if (!r) return;
  r->waiting = true;
  r->keep = std::move(keep);
  r->done = done;
  // The same number goes into the record and the queue; an entry whose number no longer matches
  // belongs to an older wait and is dropped.
  r->waitSeq = nextSeq_++;
  queue_.emplace_back(r->waitSeq, r->id);
}

void RoutineScheduler::ResumeDue(double now) {
  // Only the waits that exist now take part in this pass.
  std::size_t n = queue_.size();
  // A copy, because resumed routines append to `queue_` and could invalidate its iterators.
  std::vector<std::pair<unsigned long long, RoutineId>> pass(queue_.begin(), queue_.begin() + n);
  std::vector<std::pair<unsigned long long, RoutineId>> keep;
  for (auto [seq, id] : pass) {
    // Looked up afresh for each entry, as a routine resumed earlier in this pass may have stopped
    // this one.
    auto it = records_.find(id);
    if (it == records_.end()) continue;
    Record& r = *it->second;
    if (!r.waiting || r.waitSeq != seq || r.cancelled) continue;
    // Blocks the calling thread until the flag turns true, so whoever sets it must also notify.
    if (r.done && settleAsync_) r.done->wait(false, std::memory_order_acquire);
    bool due = r.done ? r.done->load(std::memory_order_acquire) : (now + kTimeSlack >= r.wakeAt);
    if (!due) {
      keep.emplace_back(seq, id);
      continue;
    }
    Resume(r);
  }
  // Waits added during the pass follow the ones still pending.
  keep.insert(keep.end(), queue_.begin() + n, queue_.end());
  queue_ = std::move(keep);
}

void Wait::await_suspend(Routine::Handle h) const { h.promise().scheduler->WaitSeconds(h, seconds); }

void AsyncWaitBase::await_suspend(Routine::Handle h) const { h.promise().scheduler->WaitAsync(h, keep, done); }

}  // namespace cp
