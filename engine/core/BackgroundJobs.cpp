#include "engine/core/BackgroundJobs.h"

#include <algorithm>

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"

namespace engine {

BackgroundJobs::BackgroundJobs(bool lockstep, unsigned workers)
    : lockstep_(lockstep), workerCount_(std::max(workers, 1u)) {}

BackgroundJobs::~BackgroundJobs() { Shutdown(); }

JobHandle BackgroundJobs::Start(ObjectId owner, int64_t frame, std::function<void()> work,
                                std::function<void()> complete) {
  if (shutDown_) return {};  // the closures go here, on the main thread
  auto job = std::make_unique<Job>();
  job->id = nextId_++;
  job->owner = owner;
  job->frame = frame;
  job->work = std::move(work);
  job->complete = std::move(complete);
  Job* raw = job.get();
  jobs_.push_back(std::move(job));
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(raw);
  }
  if (workers_.size() < workerCount_ && workers_.size() < jobs_.size())
    workers_.emplace_back([this] { WorkerLoop(); });
  wake_.notify_one();
  return {raw->id};
}

void BackgroundJobs::Cancel(JobHandle handle) {
  if (!handle) return;
  for (auto& job : jobs_) {
    if (job->id != handle.id) continue;
    job->cancelled = true;
    std::lock_guard lock(mutex_);
    // Not begun: it never runs, and is freed with the next delivery.
    if (std::erase(queue_, job.get()) > 0) job->done = true;
  }
}

bool BackgroundJobs::Done(const Job& job) {
  std::lock_guard lock(mutex_);
  return job.done;
}

void BackgroundJobs::Deliver(int64_t frame) {
  if (jobs_.empty()) return;
  if (lockstep_) {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] {
      return std::all_of(jobs_.begin(), jobs_.end(),
                         [&](const auto& j) { return j->done || j->frame >= frame; });
    });
  }
  // Index loop: a completion may start jobs (appended, due in a later frame) or cancel any of them.
  for (size_t i = 0; i < jobs_.size(); ++i) {
    Job& job = *jobs_[i];
    if (job.over || job.frame >= frame || !Done(job)) continue;
    job.over = true;
    if (job.cancelled) continue;
    if (job.owner.serial != 0 && !Object::IsAlive(job.owner)) continue;
    if (job.error) {
      RunGuarded("background work", [&] { std::rethrow_exception(job.error); });
      continue;
    }
    auto complete = std::move(job.complete);  // freed here, after the call, on this thread
    RunGuarded("the completion of background work", complete);
  }
  std::erase_if(jobs_, [&](const std::unique_ptr<Job>& j) { return j->over || (j->cancelled && Done(*j)); });
}

void BackgroundJobs::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();  // never begun: never run
  }
  wake_.notify_all();
  for (auto& worker : workers_) worker.join();
  workers_.clear();
  jobs_.clear();
}

void BackgroundJobs::WorkerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    Job* job = queue_.front();
    queue_.pop_front();
    lock.unlock();
    try {
      job->work();
    } catch (...) {
      job->error = std::current_exception();
    }
    lock.lock();
    job->done = true;  // the main thread may free the job from here on: not touched again
    finished_.notify_all();
  }
}

}  // namespace engine
