#pragma once
// Work that runs on worker threads, with its completion handed to the main thread at the Network point of a
// later frame (see Engine::Step). Use it through BackgroundWork.h.
//
// Rules:
// - A job's completion runs on the main thread exactly once, never inside the call that started it and never
//   in the frame it was started in; it is dropped (never runs) when the job was cancelled, when its owner
//   object is gone by then, or when the engine shuts down first.
// - Lockstep (the virtual clock): the delivery point of each frame first waits for every job started in an
//   earlier frame (cancelled ones too, so they are freed at a fixed frame), so a job always completes in the
//   frame after it was started, however fast the machine.
//   Otherwise a job completes in the first frame that finds it done.
// - Completions run in the order the jobs were started.
// - Everything a job holds (its work closure, its completion, its result) is destroyed on the main thread.
//   The work runs on a worker and must not touch scene objects, nor wait for the main thread: shutdown and
//   lockstep frames wait for running work.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/object/Object.h"

namespace engine {

struct JobHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend constexpr bool operator==(JobHandle, JobHandle) = default;
};

class BackgroundJobs {
 public:
  // `lockstep`: each delivery waits for the jobs of earlier frames. `workers`: threads, made on first use.
  BackgroundJobs(bool lockstep, unsigned workers);
  ~BackgroundJobs();
  BackgroundJobs(const BackgroundJobs&) = delete;
  BackgroundJobs& operator=(const BackgroundJobs&) = delete;

  // Main thread. `owner` with serial 0 binds the job to nothing. After Shutdown, the job is dropped at once
  // and the handle is empty.
  JobHandle Start(ObjectId owner, int64_t frame, std::function<void()> work, std::function<void()> complete);
  // Main thread. The completion will not run; work already running finishes first, unseen.
  void Cancel(JobHandle handle);
  // Main thread, at the frame's delivery point: runs the completions that are due (see the rules above) and
  // frees the jobs that are over.
  void Deliver(int64_t frame);
  // Main thread: drops the jobs that have not begun, waits for the running ones and joins the workers. No
  // completion runs afterwards; the jobs are freed here.
  void Shutdown();

  // Jobs started and not yet over (cancelled ones count until their work has finished).
  size_t pendingCount() const { return jobs_.size(); }

 private:
  struct Job {
    uint64_t id = 0;
    ObjectId owner;
    int64_t frame = 0;
    std::function<void()> work;
    std::function<void()> complete;
    std::exception_ptr error;  // written by the worker before `done`
    bool done = false;         // guarded by mutex_
    bool cancelled = false;    // main thread only
    bool over = false;         // main thread only: delivered or dropped
  };
  void WorkerLoop();
  bool Done(const Job& job);

  const bool lockstep_;
  const unsigned workerCount_;
  std::vector<std::unique_ptr<Job>> jobs_;  // main thread; in start order
  uint64_t nextId_ = 1;
  bool shutDown_ = false;  // main thread

  std::mutex mutex_;
  std::condition_variable wake_;      // workers: a job is queued, or stopping
  std::condition_variable finished_;  // main thread: a job is done
  std::deque<Job*> queue_;            // guarded by mutex_; owned by jobs_
  bool stopping_ = false;             // guarded by mutex_
  std::vector<std::thread> workers_;
};

}  // namespace engine
