#pragma once
// How long the renderer's passes take on the graphics side, from GL timestamp
// queries where the driver has them (GL 3.3 core does; GLES 3.0 only through an
// extension). A frame's stamps are read back a few frames later, so measuring never
// stalls the pipeline; a frame whose stamps are not ready by then is dropped.
#include <string>
#include <vector>

#include "frontend/gl/gl_api.h"

namespace cp::gl {

class GpuTimer {
 public:
  struct Pass {
    std::string name;
    double totalMs = 0;  // summed over `frames`
    int frames = 0;
  };

  GpuTimer() = default;
  ~GpuTimer();
  GpuTimer(const GpuTimer&) = delete;
  GpuTimer& operator=(const GpuTimer&) = delete;

  // Whether the driver has timestamp queries (needs a current context).
  bool Available() const;
  // Brackets one frame; Mark stamps the end of the pass named (the time since the
  // previous stamp counts for it). Does nothing while off or unavailable.
  void BeginFrame();
  void Mark(const char* pass);
  void EndFrame();
  void SetEnabled(bool on) { enabled_ = on; }
  // Instead of timestamp queries: wait for each pass to finish and take the time on
  // the processor. Exact where the graphics run on the processor (software GL, whose
  // timestamps fall where its threads happen to be), and it stalls the pipeline, so
  // only for measuring.
  void SetFinishEachPass(bool on) { finishEachPass_ = on; }
  bool enabled() const { return enabled_; }

  // Passes in the order first seen, with what was read back so far.
  const std::vector<Pass>& passes() const { return passes_; }
  void Reset() { passes_.clear(); }

 private:
  static constexpr int kSlots = 4;
  static constexpr int kMarks = 16;
  struct Slot {
    GLuint q[kMarks + 1] = {};
    const char* names[kMarks + 1] = {};
    int count = 0;  // stamps issued
    bool pending = false;
  };
  void Collect(Slot& s);
  void Add(const char* pass, double ms);
  Slot slots_[kSlots];
  int frame_ = 0;
  Slot* current_ = nullptr;
  bool made_ = false;
  bool enabled_ = false;
  bool finishEachPass_ = false;
  double lastMark_ = 0;  // processor seconds of the last mark (finishing each pass)
  std::vector<Pass> passes_;
};

}  // namespace cp::gl
