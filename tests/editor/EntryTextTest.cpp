// What a typed or picked text commits, for both kinds of parameter.
#include "editor/EntryText.h"
#include "core/IParameter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>

TEST(EntryText, ContinuousParametersReadTheLeadingDecimal)
{
  IParameter level;
  level.DefineContinuous("Level", 0.0, -20.0, 20.0, 0.1, "dB");
  struct Row
  {
    const char* text;
    double value;
  };
  const Row rows[] = {
      {"6", 6.0},      {"-6.5", -6.5}, {"+3", 3.0},        {"  12.25 dB", 12.25},
      {".5", 0.5},     {"7.", 7.0},    {"1e1", 10.0},      {"2.5e-1", 0.25},
      {"3e", 3.0},     {"3e+", 3.0},   {"dB", 0.0},        {"", 0.0},
      {"-", 0.0},      {".", 0.0},     {"nan", 0.0},       {"inf", 0.0},
      {"0x10", 0.0},   {"1,5", 1.0},   {"1e999", DBL_MAX}, {"-1e999", -DBL_MAX},
      {"1e-999", 0.0}, {"--2", 0.0},   {"\r\n\v 4", 4.0},
  };
  for (const Row& row : rows)
    EXPECT_EQ(EntryTextValue(level, row.text), row.value) << '"' << row.text << '"';
}

TEST(EntryText, NumbersDoNotDependOnTheHostsLocale)
{
  IParameter level;
  level.DefineContinuous("Level", 0.0, -20.0, 20.0, 0.1, "dB");
  // A host may set a locale whose decimal mark is a comma.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = previous ? previous : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "German"))
    GTEST_SKIP() << "no locale with a decimal comma on this machine";
  EXPECT_EQ(EntryTextValue(level, "2.5"), 2.5);
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(EntryText, EnumeratedParametersMatchWholeTexts)
{
  IParameter hpf;
  hpf.DefineEnumerated("HPF", 0, 3);
  hpf.AddDisplayText(0, "Off");
  hpf.AddDisplayText(1, "30 Hz");
  hpf.AddDisplayText(2, "50 Hz");
  struct Row
  {
    const char* text;
    double value;
  };
  const Row rows[] = {{"30 Hz", 1}, {"50 Hz", 2}, {"Off", 0}, {"30 hz", 0},
                      {"30", 0},    {"2", 0},     {"", 0}};
  for (const Row& row : rows)
    EXPECT_EQ(EntryTextValue(hpf, row.text), row.value) << '"' << row.text << '"';
}
