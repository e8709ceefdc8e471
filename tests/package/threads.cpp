// Threads that share their sources, each in a rounding mode of its own, get what one thread gets.
#include <zelvm.h>

#include <cfenv>
#include <cstdio>
#include <future>
#include <vector>

namespace {

constexpr int count = 1001;

// The bytes of the statuses and results of several functions, with their special routines at work.
std::vector<char> results(const std::vector<Flt64>& x, int rounding) {
  std::fesetround(rounding);
  std::vector<char> bytes;
  std::vector<Flt64> y(2 * count);
  const auto keep = [&](VmStatus status) {
    bytes.push_back(static_cast<char>(status));
    const auto* first = reinterpret_cast<const char*>(y.data());
    bytes.insert(bytes.end(), first, first + y.size() * sizeof(Flt64));
  };
  for (auto* function : {zelsExp_64f_A53, zelsFloor_64f, zelsRint_64f, zelsAsinh_64f_A53,
                         zelsSqrt_64f_A50, zelsTan_64f_A53, zelsErfcInv_64f_A26}) {
    keep(function(x.data(), y.data(), 2 * count));
  }
  const auto* z = reinterpret_cast<const Cplx64*>(x.data());
  keep(zelsSinh_64fc_A53(z, reinterpret_cast<Cplx64*>(y.data()), count));
  std::fesetround(FE_TONEAREST);
  return bytes;
}

}  // namespace

int main() {
  std::vector<Flt64> x;
  for (int i = -count; i < count; ++i) x.push_back(i * (i % 50 == 0 ? 1.7 : 0.013));

  std::vector<std::future<bool>> threads;
  std::promise<void> start;
  const std::shared_future<void> started = start.get_future();
  for (int rounding : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TONEAREST}) {
    threads.push_back(std::async(std::launch::async, [&, rounding, alone = results(x, rounding)] {
      started.wait();
      bool same = true;
      for (int round = 0; round < 200; ++round) same &= results(x, rounding) == alone;
      return same;
    }));
  }
  start.set_value();

  bool same = true;
  for (auto& thread : threads) same &= thread.get();
  std::puts(same ? "All threads agree." : "A thread's results differ.");
  return same ? 0 : 1;
}
