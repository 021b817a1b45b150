// The command line: the input's NUL-separated pieces are the arguments. Any of them is
// either a run with values in their ranges or a refusal, never a crash.
#include <cmath>
#include <vector>

#include "app/options.h"
#include "fuzz/fuzz_destek.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> parcalar{"cakarpark"};
  std::string cur;
  for (std::size_t i = 0; i < size && parcalar.size() < 64; ++i) {
    if (data[i] == 0) {
      parcalar.push_back(cur);
      cur.clear();
    } else {
      cur += static_cast<char>(data[i]);
    }
  }
  parcalar.push_back(cur);
  std::vector<char*> argv;
  for (std::string& p : parcalar) argv.push_back(p.data());
  argv.push_back(nullptr);
  cp::AppOptions o;
  const std::string hata = cp::ParseOptions(static_cast<int>(parcalar.size()), argv.data(), o);
  if (!hata.empty()) return 0;
  if (o.seconds && !(std::isfinite(*o.seconds) && *o.seconds >= 0 && *o.seconds <= 86400))
    fuzz::Bozuk("a run length out of range passed");
  if (!(o.dt > 0 && o.dt <= 1)) fuzz::Bozuk("a frame length out of range passed");
  if (o.mission < 0 || o.mission > 2) fuzz::Bozuk("a mission that does not exist passed");
  if (o.width < 64 || o.height < 64 || o.width > 16384 || o.height > 16384) fuzz::Bozuk("a window size out of range passed");
  return 0;
}
