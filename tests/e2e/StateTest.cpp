#include "tests/e2e/LoadedPlugin.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

const double kDefaults[10] = {0, 0, 0, 2, 0, 3, 0, 0, 0, 0};

void PutInt32(Bytes& bytes, std::int32_t v)
{
  for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(std::uint32_t(v) >> (8 * i)));
}

void PutDouble(Bytes& bytes, double v)
{
  std::uint64_t bits;
  std::memcpy(&bits, &v, 8);
  for (int i = 0; i < 8; ++i) bytes.push_back(std::uint8_t(bits >> (8 * i)));
}

double DoubleAt(const Bytes& bytes, size_t pos)
{
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= std::uint64_t(bytes[pos + i]) << (8 * i);
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

// The header spelled out as hosts have stored it, not taken from the
// format's constants, so that a change to those fails here.
Bytes Chunk(const std::vector<double>& values, bool header = true)
{
  Bytes bytes;
  if (header)
  {
    PutInt32(bytes, 0x70666674);
    PutInt32(bytes, 0x10000);
  }
  for (double v : values) PutDouble(bytes, v);
  return bytes;
}

} // namespace

class State : public LoadedPlugin
{
protected:
  // Plain values, read back through the chunk the plug-in hands out.
  std::vector<double> Values()
  {
    const Bytes chunk = plug->GetChunk(ChunkKind::Program);
    std::vector<double> values;
    for (size_t pos = 8; pos + 8 <= chunk.size(); pos += 8) values.push_back(DoubleAt(chunk, pos));
    return values;
  }
};

TEST_F(State, FreshChunkHoldsHeaderAndDefaults)
{
  for (ChunkKind kind : {ChunkKind::Program, ChunkKind::Bank})
  {
    const Bytes chunk = plug->GetChunk(kind);
    ASSERT_EQ(chunk.size(), 88u);
    EXPECT_EQ(Bytes(chunk.begin(), chunk.begin() + 8),
              Bytes({0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00}));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(DoubleAt(chunk, 8 + 8 * i), kDefaults[i]) << i;
  }
  void* data = nullptr;
  EXPECT_EQ(plug->Dispatch(effGetChunk, 1, 0, nullptr), 0);
  EXPECT_EQ(plug->Dispatch(effGetChunk, 1, 0, &data), 88);
}

TEST_F(State, ChunkRoundTripRestoresValues)
{
  const std::vector<double> values = {3, 2, -6.5, 5, 12.25, 6, -20, 20, 10, 1};
  EXPECT_EQ(plug->SetChunk(ChunkKind::Program, Chunk(values)), 1);
  EXPECT_EQ(Values(), values);
  EXPECT_EQ(plug->ParameterDisplay(0), "80 Hz");
  EXPECT_EQ(plug->ParameterDisplay(2), "-6.5");

  const Bytes saved = plug->GetChunk(ChunkKind::Bank);
  std::string error;
  std::unique_ptr<VstPlugin> other = VstPlugin::Load(ORVEL_MODULE_PATH, error);
  ASSERT_TRUE(other) << error;
  EXPECT_EQ(other->SetChunk(ChunkKind::Bank, saved), 1);
  EXPECT_EQ(other->GetChunk(ChunkKind::Bank), saved);
}

TEST_F(State, HeaderlessChunkIsReadFromItsFirstByte)
{
  const std::vector<double> values = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(plug->SetChunk(ChunkKind::Program, Chunk(values, false)), 1);
  EXPECT_EQ(Values(), values);
}

TEST_F(State, TruncatedChunkLoadsWhatItHolds)
{
  // Five values: 0 to 4 load, 5 takes 0 limited to its range, 6 to 9 stay.
  const std::vector<double> start = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  ASSERT_EQ(plug->SetChunk(ChunkKind::Program, Chunk(start)), 1);
  EXPECT_EQ(plug->SetChunk(ChunkKind::Program, Chunk({2, 2, 2, 2, 2})), 0);
  EXPECT_EQ(Values(), std::vector<double>({2, 2, 2, 2, 2, 0, 1, 1, 1, 1}));
}

TEST_F(State, ChunkWithNothingReadableChangesNothing)
{
  const std::vector<double> start = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  ASSERT_EQ(plug->SetChunk(ChunkKind::Program, Chunk(start)), 1);
  Bytes shortHeader = Chunk({}, true);
  shortHeader.resize(6);
  const Bytes cases[] = {Bytes(), shortHeader, Chunk({}, true), Bytes(7, 0x55)};
  for (const Bytes& bytes : cases)
  {
    EXPECT_EQ(plug->SetChunk(ChunkKind::Program, bytes), 0) << bytes.size() << " bytes";
    EXPECT_EQ(Values(), start);
  }
  const std::uint8_t data[8] = {};
  EXPECT_EQ(plug->Dispatch(effSetChunk, 1, 8, nullptr), 0);
  EXPECT_EQ(plug->Dispatch(effSetChunk, 1, -1, const_cast<std::uint8_t*>(data)), 0);
  EXPECT_EQ(Values(), start);
}

TEST_F(State, LoadedValuesAreLimitedToTheirRanges)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(
      plug->SetChunk(ChunkKind::Program, Chunk({9, -4, 55, nan, -inf, inf, -21, 1e300, 11, 7})), 1);
  EXPECT_EQ(Values(), std::vector<double>({5, 0, 20, 0, -20, 6, -20, 20, 10, 1}));
}

TEST_F(State, LoadingSendsNoAutomation)
{
  plug->Open();
  EXPECT_EQ(plug->SetChunk(ChunkKind::Bank, Chunk({1, 1, 1, 1, 1, 1, 1, 1, 1, 1})), 1);
  EXPECT_EQ(plug->Host().Count(audioMasterAutomate), 0);
}

TEST_F(State, PresetsStartAsDefaultAndNumberedSlots)
{
  EXPECT_EQ(plug->Program(), 0);
  EXPECT_EQ(plug->ProgramName(), "Default");
  EXPECT_EQ(plug->ProgramNameIndexed(0), "Default");
  for (int i = 1; i < 30; ++i)
    EXPECT_EQ(plug->ProgramNameIndexed(i), "- " + std::to_string(i + 1) + " -");
  char text[256] = "untouched";
  EXPECT_EQ(plug->Dispatch(effGetProgramNameIndexed, 40, 0, text), 0);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(plug->Dispatch(effGetProgramNameIndexed, 1, 0, text), 1);
  EXPECT_STREQ(text, "- 2 -");
}

TEST_F(State, SelectingEmptySlotsCapturesTheCurrentValues)
{
  plug->SetParameter(2, 0.75f); // 10 dB
  plug->SetProgram(4);
  EXPECT_EQ(plug->Program(), 4);
  EXPECT_EQ(plug->ProgramName(), "user preset 1");
  plug->SetProgram(7);
  EXPECT_EQ(plug->ProgramName(), "user preset 2");
  EXPECT_EQ(plug->ProgramNameIndexed(4), "user preset 1");
  EXPECT_EQ(Values()[2], 10.0);
}

TEST_F(State, SwitchingPresetsKeepsEditsInTheSlotLeft)
{
  plug->SetProgram(4);
  plug->SetParameter(4, 1.0f); // MF Level 1 at 20 dB, made in slot 4
  plug->SetProgram(0);
  EXPECT_EQ(Values()[4], 0.0);
  plug->SetProgram(4);
  EXPECT_EQ(Values()[4], 20.0);
  plug->SetProgram(99);
  EXPECT_EQ(plug->Program(), 4);
}

TEST_F(State, ProgramNamesAreCutToTheSlot)
{
  plug->SetProgramName("Warm vocal");
  EXPECT_EQ(plug->ProgramName(), "Warm vocal");
  const std::string longName(400, 'x');
  plug->SetProgramName(longName);
  EXPECT_EQ(plug->ProgramName(), std::string(255, 'x'));
  // The neighbouring slot is untouched.
  EXPECT_EQ(plug->ProgramNameIndexed(1), "- 2 -");
}
