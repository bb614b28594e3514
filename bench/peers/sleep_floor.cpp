// The least a saver that sleeps as morv does can cost: the main thread sleeps 25 ms and
// 1 ms a frame, a second thread wakes every 10 ms, and nothing is drawn or shown. Runs
// until it is ended by a signal.
#include <chrono>
#include <thread>

int main() {
  std::thread window_thread([] {
    for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  });
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
