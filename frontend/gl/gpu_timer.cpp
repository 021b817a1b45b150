/*
 * Times passes by the gap between successive marks. With queries, BeginFrame stamps the start,
 * Mark stamps each pass's end, and a slot is read when the ring of four comes round to it again.
 * In finishing mode the processor's clock is read after a gl::Finish instead. Both ways add to the
 * same totals by name.
 */
#include "frontend/gl/gpu_timer.h"

#include <chrono>

namespace cp::gl {

GpuTimer::~GpuTimer() {
  if (!made_ || !gl::DeleteQueries) return;
  for (Slot& s : slots_) gl::DeleteQueries(kMarks + 1, s.q);
}

bool GpuTimer::Available() const { return gl::QueryCounter && gl::GetQueryObjectui64v; }

namespace {
double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
}  // namespace

void GpuTimer::BeginFrame() {
  current_ = nullptr;
  if (enabled_ && finishEachPass_) {
    gl::Finish();
    lastMark_ = Now();
    return;
  }
  if (!enabled_ || !Available()) return;
  if (!made_) {
    for (Slot& s : slots_) gl::GenQueries(kMarks + 1, s.q);
    made_ = true;
  }
  Slot& s = slots_[frame_++ % kSlots];
  if (s.pending) Collect(s);
  s.count = 0;
  current_ = &s;
  gl::QueryCounter(s.q[s.count++], GL_TIMESTAMP);
}

void GpuTimer::Add(const char* pass, double ms) {
  Pass* p = nullptr;
  for (Pass& e : passes_)
    if (e.name == pass) p = &e;
  if (!p) {
    passes_.push_back({pass, 0.0, 0});
    p = &passes_.back();
  }
  p->totalMs += ms;
  p->frames++;
}

void GpuTimer::Mark(const char* pass) {
  if (enabled_ && finishEachPass_) {
    gl::Finish();
    double now = Now();
    Add(pass, (now - lastMark_) * 1000.0);
    lastMark_ = now;
    return;
  }
  // The first query holds the frame's start, so 16 marks fit and later ones are dropped.
  if (!current_ || current_->count > kMarks) return;
  // Only the pointer is kept until Collect, so the name must outlive the frame.
  current_->names[current_->count] = pass;
  gl::QueryCounter(current_->q[current_->count++], GL_TIMESTAMP);
}

void GpuTimer::EndFrame() {
  if (current_) current_->pending = current_->count > 1;
  current_ = nullptr;
}

void GpuTimer::Collect(Slot& s) {
  s.pending = false;
  GLuint ready = 0;
  // The last stamp is issued last, so once it is ready the reads below need not wait.
  gl::GetQueryObjectuiv(s.q[s.count - 1], GL_QUERY_RESULT_AVAILABLE, &ready);
  if (!ready) return;
  GLuint64 prev = 0;
  gl::GetQueryObjectui64v(s.q[0], GL_QUERY_RESULT, &prev);
  for (int i = 1; i < s.count; ++i) {
    GLuint64 t = 0;
    gl::GetQueryObjectui64v(s.q[i], GL_QUERY_RESULT, &t);
    // Nanoseconds to milliseconds: stamps 2,500,000 apart add 2.5.
    Add(s.names[i], t >= prev ? static_cast<double>(t - prev) / 1e6 : 0.0);
    prev = t;
  }
}

}  // namespace cp::gl
