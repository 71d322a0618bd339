// One plug-in under a host that calls it from five threads at once: audio
// blocks of every length on the float and double entries, parameter reads and
// writes from two threads, state and preset traffic from a third, and a user
// interface thread turning knobs and repainting the panel. Run long with
// ORVEL_STRESS_SECONDS; run under ThreadSanitizer to see data races.
#include "tests/reliability/EqParamTable.h"
#include "tests/reliability/HostedPlug.h"
#include "plug/velmarra.h"
#include "editor/IControl.h"
#include "tests/support/ChannelBuffers.h"
#include "tests/support/ProcessEntry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <thread>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

double StressSeconds()
{
  const char* text = std::getenv("ORVEL_STRESS_SECONDS");
  const double seconds = text ? std::atof(text) : 0.0;
  return seconds > 0.0 ? seconds : 2.0;
}

// What the threads did, and what they found wrong.
struct Tally
{
  std::atomic<long> floatBlocks{0}, doubleBlocks{0}, addingBlocks{0}, emptyBlocks{0};
  std::atomic<long> parameterCalls{0}, chunkCalls{0}, programCalls{0}, rateCalls{0};
  std::atomic<long> gestures{0}, paints{0};
  std::atomic<long> nonFiniteSamples{0};
  std::atomic<long> parameterOutOfRange{0};
  std::atomic<long> insaneDisplays{0};
  std::atomic<long> chunkValuesOutOfRange{0};
  std::atomic<long> chunksRefused{0};
};

class Stress
{
public:
  Stress(HostedPlug& target, Tally& counts) : plug(target), effect(target.Effect()), tally(counts)
  {
  }

  // Runs every role on its own thread until the time is up.
  void Run(double seconds)
  {
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(seconds));
    std::vector<std::thread> threads;
    const std::function<void(std::mt19937&)> roles[] = {
        [this](std::mt19937& rng) { PlayAudio(rng); },
        [this](std::mt19937& rng) { TouchParameters(rng); },
        [this](std::mt19937& rng) { TouchParameters(rng); },
        [this](std::mt19937& rng) { MoveState(rng); },
        [this](std::mt19937& rng) { PlayUserInterface(rng); },
    };
    unsigned seed = 1;
    for (const auto& role : roles)
      threads.emplace_back(
          [this, role, end, seed]
          {
            std::mt19937 rng(seed);
            while (Clock::now() < end) role(rng);
          });
    for (std::thread& t : threads) t.join();
  }

private:
  // One block through one of the three entries, of 0 up to the announced
  // frames, from a finite input with peaks beyond -1..1.
  void PlayAudio(std::mt19937& rng)
  {
    const int frames =
        rng() % 32 == 0 ? 0 : std::uniform_int_distribution<int>(1, HostedPlug::kBlockSize)(rng);
    std::uniform_real_distribution<double> sample(-1.5, 1.5);
    const ProcessEntry entry = kProcessEntries[std::uniform_int_distribution<int>(0, 2)(rng)];
    if (frames == 0) ++tally.emptyBlocks;
    if (entry == ProcessEntry::Double)
    {
      for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames; ++i) doubleIn.samples[c][i] = sample(rng);
      effect->processDoubleReplacing(effect, doubleIn.Arrays(), doubleOut.Arrays(), frames);
      CountNonFinite(doubleOut, frames);
      ++tally.doubleBlocks;
      return;
    }
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < frames; ++i)
      {
        floatIn.samples[c][i] = static_cast<float>(sample(rng));
        floatOut.samples[c][i] = 0.0f;
      }
    if (entry == ProcessEntry::Replacing)
    {
      effect->processReplacing(effect, floatIn.Arrays(), floatOut.Arrays(), frames);
      ++tally.floatBlocks;
    }
    else
    {
      effect->process(effect, floatIn.Arrays(), floatOut.Arrays(), frames);
      ++tally.addingBlocks;
    }
    CountNonFinite(floatOut, frames);
  }

  template <class Sample>
  void CountNonFinite(const ChannelBuffers<Sample>& channels, int frames)
  {
    for (const auto& channel : channels.samples)
      for (int i = 0; i < frames; ++i)
        if (!std::isfinite(channel[i])) ++tally.nonFiniteSamples;
  }

  void TouchParameters(std::mt19937& rng)
  {
    std::uniform_int_distribution<int> param(0, ParamCount - 1);
    effect->setParameter(effect, param(rng),
                         std::uniform_real_distribution<float>(0.0f, 1.0f)(rng));
    const float read = effect->getParameter(effect, param(rng));
    if (!(read >= 0.0f && read <= 1.0f)) ++tally.parameterOutOfRange;
    const int shown = param(rng);
    if (!DisplayIsSane(shown, plug.Display(shown))) ++tally.insaneDisplays;
    ++tally.parameterCalls;
  }

  // The chunk calls stay on this one thread: the data a chunk request hands
  // out is only valid until the next request of its kind.
  void MoveState(std::mt19937& rng)
  {
    switch (std::uniform_int_distribution<int>(0, 3)(rng))
    {
      case 0:
      {
        const std::vector<double> values = ValuesOf(plug.GetChunk(rng() % 2 == 0));
        if (values.size() != size_t(ParamCount)) ++tally.chunkValuesOutOfRange;
        for (size_t i = 0; i < values.size(); ++i)
          if (!InRange(static_cast<int>(i), values[i])) ++tally.chunkValuesOutOfRange;
        ++tally.chunkCalls;
        break;
      }
      case 1:
      {
        std::vector<double> values;
        for (int i = 0; i < ParamCount; ++i) values.push_back(RandomPlain(i, rng));
        if (plug.SetChunk(rng() % 2 == 0, ChunkOf(values)) != 1) ++tally.chunksRefused;
        ++tally.chunkCalls;
        break;
      }
      case 2:
        plug.Dispatch(effSetProgram, 0, std::uniform_int_distribution<int>(0, 29)(rng));
        ++tally.programCalls;
        break;
      default:
      {
        // A host that changes its rate while the audio runs.
        static const float kRates[] = {44100.0f, 48000.0f, 96000.0f};
        plug.Dispatch(effSetSampleRate, 0, 0, nullptr, kRates[rng() % 3]);
        ++tally.rateCalls;
        break;
      }
    }
  }

  // A knob turned with the mouse, then a timer tick's repaint, as the
  // editor window would do them.
  void PlayUserInterface(std::mt19937& rng)
  {
    IGraphicsLice& editor = plug.Editor();
    const int knob = LevelKnob(editor, rng);
    const IRect area = editor.Control(knob)->Area();
    const int x = (area.L + area.R) / 2;
    int y = (area.T + area.B) / 2;
    IPointerState state;
    state.leftButton = true;
    editor.RoutePress(x, y, state);
    const int direction = rng() % 2 == 0 ? -3 : 3;
    for (int step = 0; step < 8; ++step) editor.RouteDrag(x, y += direction, state);
    editor.RouteRelease(x, y, state);
    ++tally.gestures;

    IRect dirty{};
    if (editor.CollectDirtyArea(dirty)) editor.PaintArea(dirty);
    ++tally.paints;
  }

  static int LevelKnob(IGraphicsLice& editor, std::mt19937& rng)
  {
    static const int kLevels[] = {ParamLowShelfLevel, ParamMid1Level, ParamMid2Level,
                                  ParamHighShelfLevel, ParamGain};
    const int wanted = kLevels[rng() % 5];
    for (int i = 0; i < editor.ControlCount(); ++i)
      if (editor.Control(i)->ParamIndex() == wanted) return i;
    ADD_FAILURE() << "no knob for parameter " << wanted;
    return 0;
  }

  HostedPlug& plug;
  AEffect* effect;
  Tally& tally;
  ChannelBuffers<float> floatIn{2, HostedPlug::kBlockSize};
  ChannelBuffers<float> floatOut{2, HostedPlug::kBlockSize};
  ChannelBuffers<double> doubleIn{2, HostedPlug::kBlockSize};
  ChannelBuffers<double> doubleOut{2, HostedPlug::kBlockSize};
};

} // namespace

TEST(ThreadStress, ConcurrentHostAndEditorCallsLeaveAFiniteSoundAndAConsistentState)
{
  HostedPlug plug;
  Tally tally;
  const double seconds = StressSeconds();
  Stress(plug, tally).Run(seconds);

  std::printf(
      "%.1f s: %ld float, %ld double, %ld adding blocks (%ld empty); %ld parameter rounds, "
      "%ld chunk, %ld program and %ld rate calls, %ld knob gestures, %ld paints, %d automations\n",
      seconds, tally.floatBlocks.load(), tally.doubleBlocks.load(), tally.addingBlocks.load(),
      tally.emptyBlocks.load(), tally.parameterCalls.load(), tally.chunkCalls.load(),
      tally.programCalls.load(), tally.rateCalls.load(), tally.gestures.load(), tally.paints.load(),
      plug.Host().Count(audioMasterAutomate));
  // Every role got its turn.
  EXPECT_GT(tally.floatBlocks + tally.addingBlocks, 0);
  EXPECT_GT(tally.doubleBlocks, 0);
  EXPECT_GT(tally.emptyBlocks, 0);
  EXPECT_GT(tally.parameterCalls, 0);
  EXPECT_GT(tally.chunkCalls, 0);
  EXPECT_GT(tally.programCalls, 0);
  EXPECT_GT(tally.rateCalls, 0);
  EXPECT_GT(tally.gestures, 0);

  EXPECT_EQ(tally.nonFiniteSamples, 0);
  EXPECT_EQ(tally.parameterOutOfRange, 0);
  EXPECT_EQ(tally.insaneDisplays, 0);
  EXPECT_EQ(tally.chunkValuesOutOfRange, 0);
  EXPECT_EQ(tally.chunksRefused, 0);
  EXPECT_EQ(AutomationOutOfRange(plug.Host()), 0);
  EXPECT_EQ(plug.Host().Count(audioMasterBeginEdit), plug.Host().Count(audioMasterEndEdit));

  // Whatever order the calls met in, the state the host would save is the
  // state every other view reports.
  const Bytes program = plug.GetChunk(false);
  EXPECT_EQ(plug.GetChunk(true), program);
  const std::vector<double> values = ValuesOf(program);
  ASSERT_EQ(values.size(), size_t(ParamCount));
  for (int i = 0; i < ParamCount; ++i)
  {
    SCOPED_TRACE(EqParams()[i].name);
    ASSERT_TRUE(InRange(i, values[i])) << values[i];
    EXPECT_EQ(plug.Get(i), NormalizedOf(i, values[i]));
    EXPECT_EQ(plug.Display(i), DisplayOf(i, values[i]));
  }
  // A knob turned while the host set the same parameter shows the value that
  // won. (Stepped knobs and the switch show a host's value as it was sent,
  // between their positions, so only the level knobs are compared.)
  IGraphicsLice& editor = plug.Editor();
  for (int c = 0; c < editor.ControlCount(); ++c)
  {
    const IControl* control = editor.Control(c);
    const int index = control->ParamIndex();
    if (index < 0 || EqParams()[index].Enumerated()) continue;
    EXPECT_NEAR(control->Value(), NormalizedOf(index, values[index]), 1e-6)
        << "the knob of " << EqParams()[index].name;
  }
}

// The interleaving behind a knob left showing a value that lost, played out
// on one thread: the knob takes the dragged value, the host's change runs
// while the editor waits for the lock, then the editor's change goes through.
TEST(ThreadStress, AKnobTurnedWhileTheHostSetsItsParameterShowsTheValueThatWon)
{
  HostedPlug plug;
  IGraphicsLice& editor = plug.Editor();
  IControl* knob = nullptr;
  for (int c = 0; c < editor.ControlCount(); ++c)
    if (editor.Control(c)->ParamIndex() == ParamGain) knob = editor.Control(c);
  ASSERT_NE(knob, nullptr);

  const double dragged = 0.25;
  knob->SetValue(dragged);
  plug.Set(ParamGain, 0.75f);
  IPlugVST::FromEffect(plug.Effect())->SetParameterFromGUI(ParamGain, dragged);

  EXPECT_EQ(plug.Get(ParamGain), 0.25f);
  EXPECT_EQ(knob->Value(), dragged);
}
