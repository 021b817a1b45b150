#pragma once
// Runs timed routines for the engine: starts them, parks them on their waits and
// resumes them in the order the waits began.
#include <coroutine>
#include <map>
#include <memory>
#include <vector>

#include "platform/routine.h"

namespace cp {

class Engine;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(Engine& engine) : engine_(engine) {}
  ~RoutineScheduler();

  RoutineId Start(Component& owner, Routine r);
  void Stop(RoutineId id);
  void StopAllOf(const Component& owner);
  // Resumes every routine whose wait is over at game time `now`, oldest wait first.
  // Waits that begin during this pass are left for a later pass.
  void ResumeDue(double now);

  // Simulated clock: a due check waits for unfinished asynchronous operations.
  void SetSettleAsync(bool on) { settleAsync_ = on; }

  // Called by the awaitables.
  void WaitSeconds(Routine::Handle h, double seconds);
  void WaitAsync(Routine::Handle h, std::shared_ptr<void> keep, const std::atomic<bool>* done);

  std::size_t liveCount() const { return records_.size(); }
  std::size_t liveCountOf(const Component& owner) const;
  bool IsRunning(RoutineId id) const { return records_.count(id) != 0; }

 private:
  struct Record {
    RoutineId id = 0;
    Component* owner = nullptr;
    Routine::Handle handle;
    bool running = false;
    bool cancelled = false;
    // Current wait.
    bool waiting = false;
    double wakeAt = 0;
    std::shared_ptr<void> keep;
    const std::atomic<bool>* done = nullptr;
    unsigned long long waitSeq = 0;
  };
  void Resume(Record& r);
  void Finish(RoutineId id);
  Record* Current(Routine::Handle h);

  Engine& engine_;
  std::map<RoutineId, std::unique_ptr<Record>> records_;
  // (waitSeq, id), in the order the waits began.
  std::vector<std::pair<unsigned long long, RoutineId>> queue_;
  bool settleAsync_ = false;
  RoutineId nextId_ = 1;
  unsigned long long nextSeq_ = 1;
};

}  // namespace cp
