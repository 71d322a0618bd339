// Sixty-four instances of the plug-in in one process, created at once from
// eight threads through the module's entry, as a host does when it opens a
// large project: every instance works, and the decoded bitmaps of the editor
// exist once for all of them, from the first time an editor is shown.
#include "tests/lifecycle/EditorParent.h"
#include "tests/lifecycle/HostBlock.h"
#include "tests/support/ProcessUsage.h"
#include "host/VstModule.h"
#include "host/VstPlugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

constexpr int kThreads = 8;
constexpr int kInstancesPerThread = 8;
constexpr int kInstances = kThreads * kInstancesPerThread;
constexpr int kBlockSize = 512;
constexpr int kNoiseBlocks = 4;
// What stays beside the bitmaps: the allocator rounds each bitmap mapped on
// its own up to whole pages (up to 4 KiB each), and the first instance sets
// up process-wide state (the module's locks, the host library's routing
// table). Measured: 13 KB natively, 5 KB under Wine. A second copy of any
// bitmap but the 6.7 KB switch would exceed it.
constexpr long long kRetainedTolerance = 32 * 1024;

// The four bytes of each pixel the editor's bitmaps decode to, summed over
// the PNG resources the module's resource script names but the twins at
// twice the size ("@2x"), which only a panel drawn larger decodes; the
// sizes come from the files' own headers.
long long DecodedBitmapBytes()
{
  std::ifstream script(std::string(ORVEL_ARTWORK_DIR) + "/orvel-eq.rc");
  long long total = 0;
  std::string line;
  while (std::getline(script, line))
  {
    std::istringstream fields(line);
    int id = 0;
    std::string type, file;
    if (!(fields >> id >> type >> file) || type != "PNG") continue;
    file = file.substr(1, file.size() - 2);
    if (file.find("@2x") != std::string::npos) continue;
    std::ifstream png(std::string(ORVEL_ARTWORK_DIR) + "/" + file, std::ios::binary);
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof(header));
    const auto bigEndian = [&](int at)
    {
      long long value = 0;
      for (int i = 0; i < 4; ++i) value = value << 8 | header[at + i];
      return value;
    };
    total += bigEndian(16) * bigEndian(20) * 4; // IHDR width and height
  }
  return total;
}

// Runs work(thread index) on each of the threads at once and waits for all.
void OnEveryThread(const std::function<void(int)>& work)
{
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back(
        [&, t]
        {
          ++ready;
          while (ready < kThreads) std::this_thread::yield();
          work(t);
        });
  for (std::thread& thread : threads) thread.join();
}

// What the threads found wrong, gathered for the main thread to report.
class Faults
{
public:
  void Add(const std::string& fault)
  {
    std::lock_guard<std::mutex> lock(mutex);
    faults.push_back(fault);
  }
  const std::vector<std::string>& All() const { return faults; }

private:
  std::mutex mutex;
  std::vector<std::string> faults;
};

std::unique_ptr<VstPlugin> CreateAndPlay(const std::shared_ptr<VstModule>& module, int seed,
                                         Faults& faults)
{
  std::string error;
  std::unique_ptr<VstPlugin> plug = VstPlugin::Create(module, error);
  if (!plug)
  {
    faults.Add(error);
    return nullptr;
  }
  plug->Prepare(44100.0, kBlockSize);
  plug->SetMainsOn(true);
  HostBlock block(kBlockSize);
  std::mt19937 rng(seed);
  for (int b = 0; b < kNoiseBlocks; ++b)
  {
    block.FillNoise(rng);
    block.Run(*plug, ProcessEntry::Replacing);
    if (!block.OutputFinite())
      faults.Add("instance " + std::to_string(seed) + ": output not finite");
  }
  return plug;
}

} // namespace

TEST(ManyInstances, SixtyFourInstancesFromEightThreadsShareOneDecodeOfEachBitmap)
{
  std::string error;
  const std::shared_ptr<VstModule> module = VstModule::Load(ORVEL_MODULE_PATH, error);
  ASSERT_TRUE(module) << error;
  // The threads' first allocations set up what the allocator keeps per
  // thread; that is not the plug-in's.
  OnEveryThread([](int) { std::vector<char> warmUp(1000); });
  // The host's window, like its threads, exists before the plug-in's.
  void* const parent = EditorParent();
  const ProcessUsage baseline = ProcessUsage::Now();

  Faults faults;
  std::vector<std::unique_ptr<VstPlugin>> plugs(kInstances);
  OnEveryThread(
      [&](int t)
      {
        for (int k = 0; k < kInstancesPerThread; ++k)
        {
          const int index = t * kInstancesPerThread + k;
          plugs[std::size_t(index)] = CreateAndPlay(module, index, faults);
        }
      });
  // Every editor shown once, where the module has a window layer.
  int shown = 0;
  for (const auto& plug : plugs)
  {
    if (!plug || plug->Dispatch(effEditOpen, 0, 0, parent) != 1) continue;
    ++shown;
    plug->Dispatch(effEditClose);
  }
  const ProcessUsage allOpen = ProcessUsage::Now();
  std::set<const AEffect*> records;
  for (const auto& plug : plugs)
    if (plug) records.insert(&plug->Effect());
  OnEveryThread(
      [&](int t)
      {
        for (int k = 0; k < kInstancesPerThread; ++k)
          plugs[std::size_t(t * kInstancesPerThread + k)].reset();
      });
  const ProcessUsage allClosed = ProcessUsage::Now();

  for (const std::string& fault : faults.All()) ADD_FAILURE() << fault;
  EXPECT_EQ(records.size(), std::size_t(kInstances)) << "every instance has its own effect record";

  const long long bitmaps = DecodedBitmapBytes();
  const long long retained = allClosed.heapBytes - baseline.heapBytes;
  const long long perInstance = (allOpen.heapBytes - allClosed.heapBytes) / kInstances;
  std::printf("decoded bitmaps %lld B; editors shown %d\nbaseline:   %s\nall open:   %s\n"
              "all closed: %s\nper instance %lld B; kept after all closed %lld B\n",
              bitmaps, shown, baseline.Describe().c_str(), allOpen.Describe().c_str(),
              allClosed.Describe().c_str(), perInstance, retained);
  if (ORVEL_UNDER_ASAN)
    GTEST_SKIP() << "AddressSanitizer's quarantine and padding make heap figures meaningless";
  ASSERT_GT(bitmaps, 0) << "no PNG resources found in " << ORVEL_ARTWORK_DIR;
  // Once an editor has been shown, one copy of each bitmap stays with the
  // module: none freed with its instances, none kept twice. Editors never
  // shown decode nothing.
  EXPECT_NEAR(double(retained), shown > 0 ? double(bitmaps) : 0.0, double(kRetainedTolerance));
  // An instance costs its back buffer and its own state, far less than a
  // set of bitmaps of its own would.
  EXPECT_LT(perInstance, bitmaps / 4);
  // Each instance's back buffer is a GDI object on Windows. (Handles are not
  // compared: under Wine a contended lock gets a semaphore that lives as
  // long as the lock, and the module's locks live until it unloads.)
  EXPECT_EQ(allClosed.gdiObjects, baseline.gdiObjects);
}
